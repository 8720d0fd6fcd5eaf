#include "app/shell/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function, which must live in the
// global namespace.
static void RegisterAppShellResources() { Q_INIT_RESOURCE(appshell); }

namespace varnolt {

void InitAppResources()
{
    static const bool bRegistered = [] {
        RegisterAppShellResources();
        return true;
    }();
    (void)bRegistered;
}

} // namespace varnolt
