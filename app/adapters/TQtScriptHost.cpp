/*
 * Hosts the map page in an off-the-record profile whose scheme handler serves it, and runs script
 * on it synchronously. RunScript starts the page's asynchronous runJavaScript and spins a local
 * event loop until the callback answers or the time-out fires. Execute wraps the caller's text so
 * that an error comes back as a message instead of the done marker, and ReadField reads an input's
 * value by case-insensitive id. Readiness follows loadFinished and is cleared by each LoadHtml.
 */
#include "app/adapters/TQtScriptHost.h"

#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "mapbridge/ScriptText.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <memory>
#include <stdexcept>

namespace varnolt {

namespace {

// Marks a script that ran to its end; anything else is the page's error message.
constexpr const char* kScriptDone = "\x01ok";

} // namespace

TQtScriptHost::TQtScriptHost(TMapServiceRoutes routes, QObject* parent) : QObject(parent)
{
    // The profile must exist before the handler is installed on it, and the page is created on
    // that profile.
    FProfile = new QWebEngineProfile(this);
    FHandler = new TQtMapSchemeHandler(std::move(routes), this);
    FProfile->installUrlSchemeHandler(TQtMapSchemeHandler::kScheme, FHandler);
    FPage = new TQtMapPage(FProfile, this);
    // FReady takes loadFinished's result, so a failed load leaves it false, and OnPageReady is
    // called only after a successful load.
    connect(FPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        FReady = ok;
        if (ok && OnPageReady) OnPageReady();
    });
}

TQtScriptHost::~TQtScriptHost()
{
    // The page must go before its profile.
    delete FPage;
    FPage = nullptr;
}

void TQtScriptHost::SetRoutes(TMapServiceRoutes routes) { FHandler->SetRoutes(std::move(routes)); }

void TQtScriptHost::LoadHtml(const std::string& sHtml)
{
    // Readiness is cleared before the load, so IsPageReady answers false until the new page has
    // finished loading.
    FReady = false;
    FHandler->SetPageHtml(QByteArray::fromStdString(sHtml));
    FPage->load(QUrl(TQtMapSchemeHandler::kPageUrl));
}

QVariant TQtScriptHost::RunScript(const std::string& sScript)
{
    struct TAnswer {
        bool bDone = false;
        QVariant Value;
        QEventLoop* pLoop = nullptr;
    };
    // Shared with the callback, which may still come after a time-out.
    auto answer = std::make_shared<TAnswer>();
    FPage->runJavaScript(QString::fromStdString(sScript), QWebEngineScript::MainWorld, [answer](const QVariant& v) {
        answer->bDone = true;
        answer->Value = v;
        if (answer->pLoop != nullptr) answer->pLoop->quit();
    });
    // The answer may already have arrived; the loop is entered only when it has not.
    if (!answer->bDone) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(FScriptTimeoutMs);
        // pLoop points at the loop only while it runs, so a callback that comes after a time-out
        // finds null and does not touch a destroyed loop.
        answer->pLoop = &loop;
        loop.exec();
        answer->pLoop = nullptr;
    }
    // After a time-out the call throws, and a later answer lands only in the shared struct, where
    // nothing reads it.
    if (!answer->bDone) throw std::runtime_error("the map page did not answer a script in time");
    return answer->Value;
}

void TQtScriptHost::Execute(const std::string& sScript)
{
    // The call text runs through a global eval so that syntax errors are caught as well.
    const std::string sWrapped = "(function(){try{(0,eval)(\"" + ScriptStringBody(sScript, '"') +
                                 "\");return \"\\x01ok\";}catch(e){return String(e);}})()";
    const QVariant v = RunScript(sWrapped);
    const std::string s = v.toString().toStdString();
    // Success returns the marker "\x01ok". Any other string is the page's error text, and an empty
    // one is reported as no answer.
    if (s != kScriptDone) throw std::runtime_error("map page script failed: " + sScript + ": " + (s.empty() ? "no answer" : s));
}

std::string TQtScriptHost::ReadField(const std::string& sId)
{
    // The script returns the value of the last input whose id matches ignoring case, or '' when
    // none does. For example, id "Lat" finds an input with id "lat".
    const std::string sScript = "(function(id){var r='';var l=document.getElementsByTagName('input');id=id.toLowerCase();"
                                "for(var i=0;i<l.length;i++){if(l[i].id.toLowerCase()===id)r=String(l[i].value);}return r;})(\"" +
                                ScriptStringBody(sId, '"') + "\")";
    return RunScript(sScript).toString().toStdString();
}

bool TQtScriptHost::IsResponsive(int waitMs)
{
    if (FProbePending) return false;
    FProbePending = true;
    // The probe's answer clears the flag whenever it comes, also after this call gave up.
    QPointer<TQtScriptHost> self(this);
    // The loop pointer is shared with the callback and reset to null before this call returns, so
    // a late probe answer does not quit a dead loop.
    auto loop = std::make_shared<QEventLoop*>(nullptr);
    FPage->runJavaScript(QStringLiteral("1"), QWebEngineScript::MainWorld, [self, loop](const QVariant&) {
        // The guarded self pointer skips clearing the flag when the host was destroyed before the
        // probe answered.
        if (self) self->FProbePending = false;
        if (*loop != nullptr) (*loop)->quit();
    });
    if (FProbePending) {
        QEventLoop wait;
        QTimer::singleShot(waitMs, &wait, &QEventLoop::quit);
        *loop = &wait;
        wait.exec();
        *loop = nullptr;
    }
    return !FProbePending;
}

void TQtScriptHost::PumpEvents()
{
    QEventLoop loop;
    // Lets queued events run for about 5 ms.
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace varnolt
