#pragma once

#include <string>
#include <vector>

namespace varnolt {

/// The fixed addresses that the program opens in the user's web browser.
///
/// The makers' web site, the product page and the support page are pages of the documentation
/// that ships with the program (a "docs" folder of HTML pages), so they work offline and always
/// describe the program the user has. The two pages about the map service key are the map
/// service's own documentation.

/// The map service's page for obtaining an API key.
inline constexpr const char* kMapKeyPageUrl = "https://developers.google.com/maps/documentation/javascript/get-api-key";
/// The map service's step-by-step guide to setting up a key for its JavaScript map.
inline constexpr const char* kMapKeyHelpUrl = "https://developers.google.com/maps/documentation/javascript/cloud-setup";

/// Folders where the documentation may be, in the order they are searched: "docs" beside the
/// program, the installed data folder ("<program dir>/../share/varnolt/docs"), the user's and the
/// system's data folders ("<data>/varnolt/docs"), and last the source tree the program was
/// built from. sProgramDir: the folder of the program file.
std::vector<std::string> DocumentationFolderCandidates(const std::string& sProgramDir);

/// The first folder of the list that holds the documentation's "index.html", or "" when none
/// does.
std::string FindDocumentationFolder(const std::vector<std::string>& folders);

/// The file address ("file:///...") of a page of the documentation found for the running
/// program, with an optional fragment ("commands" gives "...#commands"). When no folder holds
/// the documentation, the address points beside the program, where it belongs.
/// Needs the application object.
std::string DocumentationPageUrl(const std::string& sPage, const std::string& sFragment = {});

/// The makers' web site: the documentation's home page.
std::string MakersWebSiteUrl();
/// The product's page: the home page's section on the program.
std::string ProductPageUrl();
/// The support page: how to get help.
std::string SupportPageUrl();

} // namespace varnolt
