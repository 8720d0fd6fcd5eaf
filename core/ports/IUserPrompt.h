#pragma once

#include <string>

namespace varnolt {

/// Answers of a question box.
enum class TAnswer { Yes, No, Cancel };

/// Message boxes as the core sees them. Every box is captioned "Varnolt"; the text comes from
/// the message table by number (core/MessageTable.h), already formatted by the caller, and the
/// number travels along so that a test can tell which question was asked.
///
/// A prompt only asks: the caller decides what happens with the answer.
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    /// Yes/No question with the question icon.
    virtual TAnswer AskYesNo(int dMsgId, const std::string& sText) = 0;
    /// Yes/No/Cancel question with the question icon.
    virtual TAnswer AskYesNoCancel(int dMsgId, const std::string& sText) = 0;
    /// Error box with the OK button and the error icon.
    virtual void ShowError(int dMsgId, const std::string& sText) = 0;
};

} // namespace varnolt
