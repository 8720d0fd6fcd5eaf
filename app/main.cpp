// The program: sets up the application, builds the main window with its ports and runs the
// event loop.
//
//   varnolt [--services URL] [--settings DIR] [--demo OUTDIR] [--exit-when-ready]
//
// --services URL  every outside service (SRTM3 archive, map tiles, geocoding, elevations,
//                 static maps, position lookup) at one base address, e.g. the local service's
//                 http://127.0.0.1:PORT; without a stored key the run uses a key the local
//                 service accepts, and stores none.
// --settings DIR  the settings file DIR/settings.ini instead of the user's own.
// --demo OUTDIR   no user: a demonstration survey runs through the window against the services
//                 given with --services and writes its results and screenshots to OUTDIR.
// --exit-when-ready  prints "ready MS" (milliseconds since main began) once the window is up
//                 and its map page has loaded, then quits: how start-up is measured.

#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/demo/TDemoRun.h"
#include "app/mainwindow/DownloadSettings.h"
#include "app/mainwindow/TMainFormZorvik.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/shell/AppResources.h"
#include "app/shell/ProjectLinks.h"
#include "app/shell/TFormAbout.h"
#include "app/shell/TFormProgressBar.h"
#include "app/shell/TLanguageModules.h"
#include "app/shell/TQtFileChooser.h"
#include "app/shell/TQtUserPrompt.h"
#include "app/shell/TQtWebPageOpener.h"
#include "core/UnitSystem.h"
#include "net/TCurlDownloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace varnolt;
    QElapsedTimer sinceStart;
    sinceStart.start();
    TQtMapSchemeHandler::RegisterScheme();
    // Unit initialisation: metric until the settings say otherwise.
    SetUnitSystem(US_METRIC);
    QApplication app(argc, argv);
    InitAppResources();
    QApplication::setApplicationName("Varnolt");
    QApplication::setApplicationDisplayName("Varnolt");
    QApplication::setWindowIcon(QIcon(":/icons/varnolt.svg"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption servicesOption("services", "Every outside service at one base address (e.g. the local service).",
                                            "URL");
    const QCommandLineOption settingsOption("settings", "Keep the settings in DIR/settings.ini.", "DIR");
    const QCommandLineOption demoOption("demo",
                                        "Run the demonstration survey through the window without a user, writing into OUTDIR "
                                        "(needs --services).",
                                        "OUTDIR");
    parser.addOption(servicesOption);
    parser.addOption(settingsOption);
    const QCommandLineOption readyOption("exit-when-ready",
                                         "Print \"ready MS\" once the window and its map page are up, then quit.");
    parser.addOption(demoOption);
    parser.addOption(readyOption);
    parser.process(app);

    if (parser.isSet(demoOption)) {
        if (!parser.isSet(servicesOption)) {
            std::cerr << "varnolt: --demo needs --services URL (the local service's address)\n";
            return 2;
        }
        TDemoOptions demo;
        demo.sOutDir = parser.value(demoOption).toStdString();
        demo.sServicesBase = parser.value(servicesOption).toStdString();
        TLanguageModules languages(QCoreApplication::applicationFilePath().toStdString());
        demo.LoadLanguage = [&languages](int index) { return languages.Load(index); };
        return RunDemonstration(demo, std::cout);
    }

    TQtUserPrompt prompt(nullptr);
    TQtFileChooser files(nullptr);
    TQtWebPageOpener pages;
    const std::string sSettingsFile = parser.isSet(settingsOption)
                                          ? TRegEditManager::FilePathIn(parser.value(settingsOption).toStdString())
                                          : TRegEditManager::DefaultFilePath();
    TCurlDownloader downloader(ReadDownloadOptions(TRegEditManager(sSettingsFile)));
    TFormProgressBar progress;
    TLanguageModules languages(QCoreApplication::applicationFilePath().toStdString());

    TMainWindowServices services(prompt, progress, files, pages, downloader);
    if (parser.isSet(settingsOption)) services.sSettingsFile = sSettingsFile;
    if (parser.isSet(servicesOption)) {
        services.sServicesBase = parser.value(servicesOption).toStdString();
        services.sKeyWhenNoneStored = "local-service";
    }
    services.Links.sSupportUrl = SupportPageUrl();
    services.Links.sLogoUrl = MakersWebSiteUrl();
    services.Links.sGetKeyUrl = kMapKeyPageUrl;
    services.Links.sKeyHowToUrl = kMapKeyHelpUrl;
    services.LoadLanguage = [&languages](int index) { return languages.Load(index); };
    services.ShowAbout = [&pages](QWidget* parent, const std::string& sMapCredit) {
        TFormAbout box(pages, parent);
        box.SetMapCredit(QString::fromStdString(sMapCredit));
        box.exec();
    };

    TMainFormZorvik window(std::move(services));
    progress.SetMainWindow(&window);
    prompt.SetParent(&window);
    files.SetParent(&window);
    window.showMaximized();
    if (parser.isSet(readyOption)) {
        window.OnMapPageLoaded = [&sinceStart] {
            std::cout << "ready " << sinceStart.elapsed() << std::endl;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
    }
    return QApplication::exec();
}
