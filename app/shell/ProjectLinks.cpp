/*
 * Finds the documentation shipped with the program by checking a fixed list of folders for its
 * home page. It then turns a page of that documentation into a file address for the browser.
 */
#include "app/shell/ProjectLinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace varnolt {
namespace {

constexpr const char* kHomePage = "index.html";

} // namespace

std::vector<std::string> DocumentationFolderCandidates(const std::string& sProgramDir)
{
    const QDir programDir(QString::fromStdString(sProgramDir));
    std::vector<std::string> folders;
    folders.push_back(QDir::cleanPath(programDir.filePath(QStringLiteral("docs"))).toStdString());
    // cleanPath resolves the "..", so a program in "/opt/varnolt/bin" gives
    // "/opt/varnolt/share/varnolt/docs".
    folders.push_back(QDir::cleanPath(programDir.filePath(QStringLiteral("../share/varnolt/docs"))).toStdString());
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.push_back(QDir::cleanPath(data + QStringLiteral("/varnolt/docs")).toStdString());
#ifdef VARNOLT_SOURCE_DOCS
    folders.push_back(VARNOLT_SOURCE_DOCS);
#endif
    return folders;
}

std::string FindDocumentationFolder(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        // Empty entries are skipped, since a QDir of an empty path refers to the current folder.
        if (folder.empty()) continue;
        if (QFileInfo(QDir(QString::fromStdString(folder)).filePath(QLatin1String(kHomePage))).isFile()) return folder;
    }
    return {};
}

std::string DocumentationPageUrl(const std::string& sPage, const std::string& sFragment)
{
    const auto candidates = DocumentationFolderCandidates(QCoreApplication::applicationDirPath().toStdString());
    std::string sFolder = FindDocumentationFolder(candidates);
    // The list always holds the two program-relative folders, so front() exists; falling back to
    // "docs" beside the program still yields an address when nothing is installed.
    if (sFolder.empty()) sFolder = candidates.front();
    QUrl url = QUrl::fromLocalFile(QDir(QString::fromStdString(sFolder)).filePath(QString::fromStdString(sPage)));
    if (!sFragment.empty()) url.setFragment(QString::fromStdString(sFragment));
    // Fully encoded, so characters such as spaces in the path are escaped; a space becomes "%20".
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string MakersWebSiteUrl() { return DocumentationPageUrl(kHomePage); }

std::string ProductPageUrl() { return DocumentationPageUrl(kHomePage, "program"); }

std::string SupportPageUrl() { return DocumentationPageUrl("support.html"); }

} // namespace varnolt
