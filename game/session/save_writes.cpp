/*
 * Routes an encoded save either to an atomic write in the calling thread or to a background
 * writer's queue. The writer object is itself the mode switch: while it exists, Write submits to
 * it, and without it Write goes to SaveStorage directly. Background outcomes wait in the writer
 * until ReportFinished collects them, which happens in Write, in Finish and when the background is
 * switched off.
 */
#include "game/session/save_writes.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "game/core/idle_manager.h"
#include "game/data/background_save_writer.h"
#include "game/data/save_storage.h"
#include "game/session/save_failure_notice.h"

namespace game {
namespace {

std::unique_ptr<BackgroundSaveWriter>& Writer() {
  static std::unique_ptr<BackgroundSaveWriter> writer;
  return writer;
}

void Report(IdleManager& manager, bool written, const std::string& error) {
  if (!written) engine::Debug::LogError("存档写入失败: " + error);
  SaveFailureNotice::Report(manager, written);
}

// The outcomes of the background writes that ran, each told as a write in this thread would be.
void ReportFinished() {
  if (!Writer()) return;
  for (const BackgroundSaveWriter::Result& r : Writer()->TakeResults()) {
    IdleManager* manager = IdleManager::Existing();
    // The running game may be gone or use another path by the time a result arrives; a failure is
    // then only logged.
    if (manager != nullptr && manager->GetPath() == r.path) {
      Report(*manager, r.written, r.error);
    } else if (!r.written) {
      engine::Debug::LogError("存档写入失败: " + r.error);
    }
  }
}

}  // namespace

void SaveWrites::UseBackground(bool on) {
  std::unique_ptr<BackgroundSaveWriter>& writer = Writer();
  if (on == (writer != nullptr)) return;
  if (on) {
    writer = std::make_unique<BackgroundSaveWriter>();
    return;
  }
  writer->Flush();
  // The results are held by the writer, so they are taken after the flush and before reset
  // destroys it.
  ReportFinished();
  writer.reset();
}

bool SaveWrites::InBackground() { return Writer() != nullptr; }

bool SaveWrites::Write(IdleManager& manager, std::vector<std::uint8_t> bytes) {
  if (BackgroundSaveWriter* writer = Writer().get()) {
    // Tells earlier outcomes; the write submitted below is told by a later call.
    ReportFinished();
    writer->Submit(manager.GetPath(), std::move(bytes));
    return true;
  }
  std::string error;
  const bool written = SaveStorage::WriteAtomically(manager.GetPath(), bytes, error);
  Report(manager, written, error);
  return written;
}

bool SaveWrites::Finish(IdleManager& manager) {
  if (BackgroundSaveWriter* writer = Writer().get()) {
    writer->Flush();
    ReportFinished();
  }
  return !SaveFailureNotice::Failing(manager);
}

}  // namespace game
