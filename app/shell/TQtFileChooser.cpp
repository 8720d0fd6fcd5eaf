/*
 * Builds Qt's own (non-native) file dialogs from the program's "Description|pattern|…" filter
 * strings. ToQtNameFilters turns each pair into a Qt name filter through OneFilter.
 * FilterIndexForExtension uses PatternsOf to find the filter to preselect. MakeDialog combines
 * both with the start folder and the accept mode. RunOpenDialog and RunSaveDialog each own one
 * dialog for a single modal run and answer nothing when it is cancelled or has no selection.
 */
#include "app/shell/TQtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace varnolt {
namespace {

// The patterns of a Qt name filter: the blank-separated list inside its last parentheses.
QStringList PatternsOf(const QString& filter)
{
    // Captures the text inside the parenthesised group that ends the filter, so "Mesh (*.stl
    // *.obj)" gives "*.stl" and "*.obj"; a filter without such a tail gives no patterns and so
    // never matches an extension.
    static const QRegularExpression kTail(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const auto match = kTail.match(filter);
    if (!match.hasMatch()) return {};
    return match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Example: description "Mesh (*.stl)" with field "stl; obj" gives "Mesh (*.stl *.obj)"; "Data
// (binary)" with an empty field gives "Data (binary) (*)"; an empty description with field "stl"
// gives "*.stl (*.stl)".
QString OneFilter(QString description, const QString& patternField)
{
    QStringList patterns;
    for (const QString& p : patternField.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString trimmed = p.trimmed();
        // Blank entries between semicolons, as in "stl; ;obj", add no pattern.
        if (trimmed.isEmpty()) continue;
        // A bare extension ("stl", as the export table gives them) stands for its files.
        static const QRegularExpression kBareExtension(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (kBareExtension.match(trimmed).hasMatch()) trimmed = QStringLiteral("*.") + trimmed;
        patterns << trimmed;
    }
    // A field that held no pattern matches every file.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // A description that already ends with its pattern list gets the list in Qt's form; other
    // words in parentheses, such as "(binary)", belong to the description.
    static const QRegularExpression kTail(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    description.remove(kTail);
    description = description.trimmed();
    const QString list = patterns.join(QLatin1Char(' '));
    if (description.isEmpty()) description = list;
    return description + QStringLiteral(" (") + list + QLatin1Char(')');
}

QFileDialog* MakeDialog(QWidget* parent, const QString& sFolder, const std::string& sFilter, const std::string& sDefaultExt,
                        QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent);
    // The start folder is applied only when it names an existing directory; otherwise the dialog
    // keeps the folder it would open in anyway.
    if (!sFolder.isEmpty() && QFileInfo(sFolder).isDir()) dialog->setDirectory(sFolder);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(mode);
    // Opening accepts only an existing file; saving also accepts a new name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = TQtFileChooser::ToQtNameFilters(sFilter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        const int dIndex = TQtFileChooser::FilterIndexForExtension(filters, sDefaultExt);
        // Preselects the first filter that lists the default extension; with no match the dialog
        // keeps its first filter selected.
        if (dIndex >= 0) dialog->selectNameFilter(filters[dIndex]);
    }
    return dialog;
}

} // namespace

TQtFileChooser::TQtFileChooser(QWidget* parent) : FParent(parent) {}

QStringList TQtFileChooser::ToQtNameFilters(const std::string& sFilter)
{
    const QStringList fields = QString::fromStdString(sFilter).split(QLatin1Char('|'));
    QStringList filters;
    if (sFilter.empty()) return filters;
    // Fields come in pairs: even positions are descriptions and the following odd ones their
    // patterns; an odd count leaves the last description with an empty pattern field, which
    // OneFilter turns into "*".
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        const QString description = fields[i];
        const QString patterns = i + 1 < fields.size() ? fields[i + 1] : QString();
        // A pair whose two fields are blank, as the last pair of "A|*.a||", adds nothing.
        if (description.trimmed().isEmpty() && patterns.trimmed().isEmpty()) continue;
        filters << OneFilter(description, patterns);
    }
    return filters;
}

int TQtFileChooser::FilterIndexForExtension(const QStringList& filters, const std::string& sExt)
{
    if (sExt.empty()) return -1;
    // Example: ext "STL" is looked for as "*.STL" and matches "*.stl" in "Mesh (*.stl *.obj)"
    // regardless of case.
    const QString wanted = QStringLiteral("*.") + QString::fromStdString(sExt);
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (PatternsOf(filters[i]).contains(wanted, Qt::CaseInsensitive)) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> TQtFileChooser::RunOpenDialog(const std::string& sFilter, const std::string& sDefaultExt)
{
    // The unique_ptr deletes the dialog after the run, on the early return as well.
    std::unique_ptr<QFileDialog> dialog(MakeDialog(FParent, FStartFolder, sFilter, sDefaultExt, QFileDialog::AcceptOpen));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().constFirst().toStdString();
}

std::optional<TSaveDialogResult> TQtFileChooser::RunSaveDialog(const std::string& sFilter, const std::string& sDefaultExt,
                                                               const std::string& sProposedName)
{
    std::unique_ptr<QFileDialog> dialog(MakeDialog(FParent, FStartFolder, sFilter, sDefaultExt, QFileDialog::AcceptSave));
    if (!sProposedName.empty()) dialog->selectFile(QString::fromStdString(sProposedName));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    TSaveDialogResult result;
    result.sFileName = dialog->selectedFiles().constFirst().toStdString();
    // dFilterIndex is 1-based, so the first filter gives 1; when the selected filter is not among
    // the dialog's filters, as when the call supplied none, it also reports 1.
    const qsizetype dSelected = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
    result.dFilterIndex = dSelected < 0 ? 1 : static_cast<std::int32_t>(dSelected) + 1;
    return result;
}

} // namespace varnolt
