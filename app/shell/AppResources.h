#pragma once

namespace varnolt {

/// Registers the pictures compiled into the application library (the command icons, the logo
/// and the program icon under ":/icons/"). The library is static, so its resources must be
/// registered once before the first use; calling this again does nothing.
void InitAppResources();

} // namespace varnolt
