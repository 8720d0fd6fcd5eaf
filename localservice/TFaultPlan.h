#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace varnolt::localservice {

/// A fault to apply to the requests whose path contains sPath ("" matches every path), the
/// next dTimes of them (-1: all).
///
/// Transport faults: "delay=MS" waits before answering; "stall" sends the headers and half the
/// body, then nothing more; "cut" sends the headers and half the body, then closes the
/// connection; "fail=STATUS" answers with that HTTP status (500 when none is given);
/// "trickle=BYTES" sends the body at that many bytes a second (10 when none is given);
/// "announce=BYTES" announces a body of that length, sends the real one and closes the
/// connection.
/// Any other kind is a data fault handed to the request's handler (the SRTM archive knows
/// "noentry" and "shorttile=BYTES").
struct TFault {
    std::string sKind;
    long dValue = -1;
    std::string sPath;
    long dTimes = -1;
};

/// The faults in force, shared by the server's worker threads.
class TFaultPlan {
public:
    /// Parses "kind[=value][@path][*times]", for instance "stall@N44W072*1". False (nothing
    /// added) for a malformed text.
    bool Add(const std::string& sSpec);
    void Add(const TFault& fault);
    void Clear();
    /// The first fault matching sPath, counted as used; a fault with an empty kind when none.
    TFault Take(const std::string& sPath);

    static bool Parse(const std::string& sSpec, TFault& fault);

private:
    std::mutex FLock;
    std::vector<TFault> FFaults;
};

} // namespace varnolt::localservice
