// The error question of the simulation runs. Both the group run and the database run cut their
// work into steps and run each one under this trap: a run-time error shows "There was an error
// in the calculation" with the error's code, description and source, and the user chooses to
// abandon the run, repeat the step or go on after it.
#pragma once

#include <new>
#include <string>

#include <QString>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

// The source named when an error carries none of its own.
inline constexpr char kCalculationSource[] = "RUVX";
// A database statement the user cancelled ends the run at once, without the question.
inline constexpr char kCalculationCancelled[] = "The database statement was cancelled. The calculation ends here.";
// What the user is told of a cancel: of a statement (kCalculationCancelled), or of an operation
// of the run between two of its statements, each in the words of its error.
inline std::string CalculationCancelledText(const rt::Error& cancelled) {
  return cancelled.description() + ". The calculation ends here.";
}

// The text of the question: headline, code (sign-padded), description, source.
inline std::string CalculationErrorText(const rt::Error& error) {
  const std::string source = error.source().empty() ? kCalculationSource : error.source();
  return "There was an error in the calculation\r\n   Code: " + rt::Str(error.number()) +
         "\r\n   Description: " + error.description() + "\r\n   Source: " + source;
}

enum class StepEnd { Done, Ignored, Aborted };

// Runs one step under the trap. Retry runs the step again from its start; Ignore goes on
// after it with whatever it left; Abort (the default button) is returned for the caller to end
// its run. A step must therefore be safe to start again. A step whose database statement the
// user cancelled is aborted after a message that says so.
template <class F>
StepEnd TrapCalculationStep(F&& operation) {
  for (;;) {
    std::string text;
    try {
      operation();
      return StepEnd::Done;
    } catch (const rt::Error& e) {
      if (db::IsCancelled(e)) {
        ui::MsgBox(QString::fromStdString(CalculationCancelledText(e)), ui::Buttons::OK, ui::Icon::Information);
        return StepEnd::Aborted;
      }
      text = CalculationErrorText(e);
    } catch (const std::bad_alloc&) {
      text = CalculationErrorText(rt::Error(rt::kOutOfMemory, rt::StandardDescription(rt::kOutOfMemory)));
    }
    switch (ui::MsgBox(QString::fromStdString(text), ui::Buttons::AbortRetryIgnore)) {
      case ui::Answer::Retry: continue;
      case ui::Answer::Ignore: return StepEnd::Ignored;
      default: return StepEnd::Aborted;
    }
  }
}

}  // namespace ruvx
