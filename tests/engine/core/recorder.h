/*
 * Turns lifecycle callbacks into journal lines that tests compare as whole sequences. Several
 * recorders can share one journal, so their labels tell them apart and the order of lines shows
 * the order of calls across objects.
 */
#pragma once
// Test component that writes every callback it receives into a shared journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour<Recorder> {
 public:
  explicit Recorder(std::shared_ptr<Journal> journal, std::string label = "r")
      : journal_(std::move(journal)), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int fixedUpdates = 0;
  bool logUpdates = false;

 private:
  // With label "v" in frame 2, OnDestroy gives "v:OnDestroy@2". The journal pointer must not be
  // null, since it is dereferenced here.
  void Note(const char* what) { journal_->push_back(label_ + ":" + what + "@" + std::to_string(Time::frameCount())); }
  std::shared_ptr<Journal> journal_;
  std::string label_;
};

}  // namespace engine::testing
