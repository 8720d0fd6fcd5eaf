// The program: sets up the application, builds the main window with its ports and runs the
// event loop.
//
//   varnolt [--services URL] [--settings DIR]
//
// --services URL  every outside service (SRTM3 archive, map tiles, geocoding, elevations,
//                 static maps, position lookup) at one base address, e.g. the local service's
//                 http://127.0.0.1:PORT; without a stored key the run uses a key the local
//                 service accepts, and stores none.
// --settings DIR  the settings file DIR/settings.ini instead of the user's own.

#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/demo/TDemoRun.h"
#include "app/mainwindow/TMainFormZorvik.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IFileChooser.h"
#include "app/ports/IWebPageOpener.h"
#include "core/MessageTable.h"
#include "core/UnitSystem.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "net/TCurlDownloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QUrl>

#include <iostream>
#include <memory>
#include <optional>

namespace varnolt {
namespace {

// Message boxes captioned "Varnolt".
class TMessageBoxPrompt final : public IUserPrompt {
public:
    explicit TMessageBoxPrompt(QWidget*& parent) : FParent(parent) {}
    TAnswer AskYesNo(int, const std::string& sText) override
    {
        return QMessageBox::question(FParent, "Varnolt", QString::fromStdString(sText),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? TAnswer::Yes
                   : TAnswer::No;
    }
    TAnswer AskYesNoCancel(int, const std::string& sText) override
    {
        switch (QMessageBox::question(FParent, "Varnolt", QString::fromStdString(sText),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return TAnswer::Yes;
        case QMessageBox::No: return TAnswer::No;
        default: return TAnswer::Cancel;
        }
    }
    void ShowError(int, const std::string& sText) override
    {
        QMessageBox::critical(FParent, "Varnolt", QString::fromStdString(sText));
    }

private:
    QWidget*& FParent;
};

// A progress dialog with an "Abort" button; the main window is disabled while it shows.
class TDialogProgress final : public IProgressSink {
public:
    explicit TDialogProgress(QWidget*& mainWindow) : FMainWindow(mainWindow) {}
    void Start(const std::string& sCaption, const std::string& sMsg) override
    {
        if (!FDialog) {
            FDialog = std::make_unique<QProgressDialog>(nullptr, Qt::Tool);
            FDialog->setCancelButtonText(QObject::tr("Abort"));
            FDialog->setAutoClose(false);
            FDialog->setAutoReset(false);
            FDialog->setMinimumDuration(0);
        }
        FAbort = false;
        FDialog->setWindowTitle(QString::fromStdString(sCaption));
        FDialog->setLabelText(QString::fromStdString(sMsg));
        FDialog->setRange(0, 100);
        FDialog->setValue(0);
        FDialog->show();
        if (FMainWindow != nullptr) FMainWindow->setEnabled(false);
        QCoreApplication::processEvents();
    }
    bool Progress(int dVal, const std::string& sMsg) override
    {
        if (FDialog) {
            FDialog->setValue(std::clamp(dVal, 0, 100));
            if (!sMsg.empty()) FDialog->setLabelText(QString::fromStdString(sMsg));
            QCoreApplication::processEvents();
            if (FDialog->wasCanceled()) FAbort = true;
        }
        return FAbort;
    }
    bool Aborted() const override { return FAbort; }
    void ResetAbort() override
    {
        FAbort = false;
        if (FDialog) FDialog->reset();
    }
    void Stop() override
    {
        if (FDialog) FDialog->hide();
        if (FMainWindow != nullptr) FMainWindow->setEnabled(true);
    }

private:
    QWidget*& FMainWindow;
    std::unique_ptr<QProgressDialog> FDialog;
    bool FAbort = false;
};

// "Description|pattern|..." as Qt's "Description (*.pattern);;...".
QString QtFilter(const std::string& sFilter)
{
    const QStringList parts = QString::fromStdString(sFilter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (!pattern.contains('*')) pattern = "*." + pattern;
        filters << parts[i] + " (" + pattern + ")";
    }
    return filters.join(";;");
}

class TFileDialogs final : public IFileChooser {
public:
    explicit TFileDialogs(QWidget*& parent) : FParent(parent) {}
    std::optional<std::string> RunOpenDialog(const std::string& sFilter, const std::string&) override
    {
        const QString s = QFileDialog::getOpenFileName(FParent, QString(), QString(), QtFilter(sFilter));
        if (s.isEmpty()) return std::nullopt;
        return s.toStdString();
    }
    std::optional<TSaveDialogResult> RunSaveDialog(const std::string& sFilter, const std::string&,
                                                   const std::string& sProposedName) override
    {
        const QString filter = QtFilter(sFilter);
        QString selected;
        const QString s = QFileDialog::getSaveFileName(FParent, QString(), QString::fromStdString(sProposedName),
                                                       filter, &selected);
        if (s.isEmpty()) return std::nullopt;
        TSaveDialogResult r;
        r.sFileName = s.toStdString();
        r.dFilterIndex = static_cast<std::int32_t>(filter.split(";;").indexOf(selected)) + 1;
        if (r.dFilterIndex < 1) r.dFilterIndex = 1;
        return r;
    }

private:
    QWidget*& FParent;
};

class TDesktopPages final : public IWebPageOpener {
public:
    void OpenUrl(const std::string& sAddress) override
    {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(sAddress)));
    }
};

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    using namespace varnolt;
    TQtMapSchemeHandler::RegisterScheme();
    SetUnitSystem(US_METRIC);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varnolt");
    QApplication::setApplicationDisplayName("Varnolt");
    QApplication::setWindowIcon(QIcon(":/icons/varnolt.svg"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption servicesOption(
        "services", "Every outside service at one base address (e.g. the local service).", "URL");
    const QCommandLineOption settingsOption("settings", "Keep the settings in DIR/settings.ini.", "DIR");
    const QCommandLineOption demoOption(
        "demo", "Run the demonstration survey through the window without a user, writing into OUTDIR "
                "(needs --services).", "OUTDIR");
    parser.addOption(servicesOption);
    parser.addOption(settingsOption);
    parser.addOption(demoOption);
    parser.process(app);

    if (parser.isSet(demoOption)) {
        if (!parser.isSet(servicesOption)) {
            std::cerr << "varnolt: --demo needs --services URL (the local service's address)\n";
            return 2;
        }
        TDemoOptions demo;
        demo.sOutDir = parser.value(demoOption).toStdString();
        demo.sServicesBase = parser.value(servicesOption).toStdString();
        return RunDemonstration(demo, std::cout);
    }

    QWidget* mainWindow = nullptr;
    TMessageBoxPrompt prompt(mainWindow);
    TDialogProgress progress(mainWindow);
    TFileDialogs files(mainWindow);
    TDesktopPages pages;
    TCurlDownloader downloader;

    TMainWindowServices services{prompt, progress, files, pages, downloader};
    if (parser.isSet(settingsOption)) {
        services.sSettingsFile = TRegEditManager::FilePathIn(parser.value(settingsOption).toStdString());
    }
    if (parser.isSet(servicesOption)) {
        services.sServicesBase = parser.value(servicesOption).toStdString();
        services.sKeyWhenNoneStored = "local-service";
    }
    services.Links.sGetKeyUrl = "https://developers.google.com/maps/documentation/javascript/get-api-key";
    services.Links.sKeyHowToUrl = "https://developers.google.com/maps/get-started";

    TMainFormZorvik window(std::move(services));
    mainWindow = &window;
    window.showMaximized();
    return QApplication::exec();
}
