#pragma once

#include "app/ports/IFileChooser.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace varnolt {

/// The program's file dialogs on Qt's own (non-native) file dialog, so that they look the same
/// on every desktop and tests can drive them. The dialog adds no extension to the name the
/// user typed: the commands do that from the selected filter.
class TQtFileChooser final : public IFileChooser {
public:
    explicit TQtFileChooser(QWidget* parent);
    /// The window the dialogs open over from now on (the main window once it exists).
    void SetParent(QWidget* parent) { FParent = parent; }

    std::optional<std::string> RunOpenDialog(const std::string& sFilter, const std::string& sDefaultExt) override;
    std::optional<TSaveDialogResult> RunSaveDialog(const std::string& sFilter, const std::string& sDefaultExt,
                                                   const std::string& sProposedName) override;
    void SetStartFolder(const std::string& sFolder) override { FStartFolder = QString::fromStdString(sFolder); }

    /// Turns "Description|pattern|Description|pattern" into Qt's name filters, one per pair:
    /// "Description (p1 p2)", where the patterns come from the pattern field (";"-separated
    /// there, blank-separated for Qt) and replace a parenthesised pattern list that ends the
    /// description. A pair with an empty pattern, or a last description without one, matches
    /// every file ("*"); empty pairs are dropped. An empty filter gives an empty list.
    static QStringList ToQtNameFilters(const std::string& sFilter);

    /// The 0-based position of the first filter whose patterns include "*.<ext>" (compared
    /// without regard to case), or -1.
    static int FilterIndexForExtension(const QStringList& filters, const std::string& sExt);

private:
    QPointer<QWidget> FParent;
    QString FStartFolder;
};

} // namespace varnolt
