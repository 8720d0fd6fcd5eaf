#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnolt {

/// What the user confirmed in a save dialog: the file name as typed or picked (the dialog adds
/// no extension itself) and the 1-based index of the filter that was selected.
struct TSaveDialogResult {
    std::string sFileName;
    std::int32_t dFilterIndex = 1;
};

/// The file dialogs of the program as its commands see them. Filters are written as
/// "Description|pattern|Description|pattern" (for example "Varnolt project (*.cvf)|*.cvf");
/// sDefaultExt is the extension without a dot that the dialog proposes. An empty answer
/// means the user cancelled.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;

    virtual std::optional<std::string> RunOpenDialog(const std::string& sFilter, const std::string& sDefaultExt) = 0;
    /// sProposedName: the name shown in the dialog when it opens (may be empty).
    virtual std::optional<TSaveDialogResult> RunSaveDialog(const std::string& sFilter, const std::string& sDefaultExt,
                                                           const std::string& sProposedName) = 0;
    /// The folder the next dialog opens in ("" = the dialog's own choice). The commands keep
    /// one folder per dialog, so that each reopens where the user last went with it. Dialogs
    /// answered without a folder view ignore it.
    virtual void SetStartFolder(const std::string& /*sFolder*/) {}
};

} // namespace varnolt
