// OrvaneEQ from its bundle in random host sessions: preset choices through the preset
// parameter, automation, saves, loads whose two halves lie a few blocks apart in either order,
// and controllers made again, driven as Ardour drives a plug-in (the host tells the controller
// the value it performed) by hosts that play the controller's edits up to two blocks late.
// Whatever the order, at the end the processor holds the values its own controller shows, and
// when the session's last load was the last change of a value, both halves hold that load's
// values: the controller's own queued edits never land on top of a loaded state unseen.
#include "Projects/eq/OrvaneEQParams.h"
#include "tests/eq/EQHalvesSupport.h"
#include "tests/hosts/vst3/Plugin.h"
#include "tests/hosts/vst3/ShippedPlugins.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace orvane::testhost;

using namespace eqhalves;

constexpr int32 kBlock = 64;

// A host as Ardour, with habits that the VST 3 interfaces allow and Ardour does not show: at
// every block the controller's edits that are due go into the block, and the controller is told
// each value played; a session's host plays edits 0 to 2 blocks after the block that begins
// next, loads either half first, and sometimes closes the controller and makes it again.
// Automation is read for the block after the edits.
class Session {
public:
  Session(Plugin& plugin, unsigned seed) : plugin(plugin), rng(seed), late(Pick(3)) {}

  void Run(int steps) {
    for (int step = 0; step < steps; ++step) {
      switch (Pick(8)) {
      case 0:
        ChoosePreset();
        break;
      case 1:
        Block(true);
        break;
      case 2:
        Save();
        break;
      case 3:
        LoadSaved();
        break;
      case 4:
        MakeControllerAgain();
        break;
      default:
        Block(false);
        break;
      }
    }
    PlayEverything();
  }

  // Where the processor's state and its controller's values differ; empty when they agree.
  std::string Disagreement() {
    const StateValues processor = ReadProcessorState(plugin.processorState());
    if (processor.values.size() != size_t(kNumOrvaneEQParams))
      return "no processor state";
    return ValuesOff(Shown(*plugin.controller()), processor);
  }

  // Where either half is off the values of the session's last load, when nothing changed a
  // value after it (no automation, no preset choice); empty otherwise.
  std::string OffTheLastLoad() {
    if (lastLoad < 0)
      return "";
    const StateValues loaded = ReadProcessorState(saved[size_t(lastLoad)].processor);
    const std::string processor = ValuesOff(ReadProcessorState(plugin.processorState()), loaded);
    const std::string controller = ValuesOff(Shown(*plugin.controller()), loaded);
    return (processor.empty() ? "" : " processor:" + processor) +
           (controller.empty() ? "" : " controller:" + controller);
  }

  int Late() const { return late; }

private:
  struct DueEdit {
    int block;
    ParamID id;
    ParamValue value;
  };

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

  void Block(bool automate) {
    const std::vector<EditCall>& edits = plugin.log().edits;
    for (; performed < edits.size(); ++performed)
      if (edits[performed].kind == EditCall::Kind::Perform)
        due.push_back({next + late, edits[performed].id, edits[performed].value});
    std::vector<DueEdit> waiting;
    for (const DueEdit& edit : due) {
      if (edit.block > next) {
        waiting.push_back(edit);
        continue;
      }
      plugin.inputChanges().add(edit.id, 0, edit.value);
      plugin.controller()->setParamNormalized(edit.id, edit.value);
    }
    due = std::move(waiting);
    if (automate) {
      const int idx = Pick(kNumOrvaneEQParams + 1);
      const ParamID id = idx == kNumOrvaneEQParams ? kBypass : ParamID(idx);
      plugin.setParameter(id, id == kBypass ? double(Pick(2)) : Uniform());
      lastLoad = -1;
    }
    plugin.process(kBlock);
    ++next;
  }

  // Blocks until every edit the controller performed has been played, and three more.
  void PlayEverything() {
    while (!due.empty() || performed < plugin.log().edits.size())
      Block(false);
    for (int i = 0; i < 3; ++i)
      Block(false);
  }

  void ChoosePreset() {
    ParameterInfo info{};
    for (const ParameterInfo& p : plugin.parameters())
      if (p.id == kPreset)
        info = p;
    plugin.controller()->setParamNormalized(kPreset,
                                            double(Pick(info.stepCount)) / double(info.stepCount));
    lastLoad = -1;
  }

  void Save() { saved.push_back({plugin.processorState(), plugin.controllerState()}); }

  // Either half first, then 0 to 3 blocks, then the other half.
  void LoadSaved() {
    if (saved.empty())
      return;
    const int chosen = Pick(int(saved.size()));
    const SavedStates& states = saved[size_t(chosen)];
    const bool controllerFirst = Pick(2) == 1;
    if (!controllerFirst)
      ASSERT_EQ(Load(*plugin.component(), states.processor), kResultOk);
    else
      LoadController(states);
    for (int i = Pick(4); i > 0; --i)
      Block(false);
    if (!controllerFirst)
      LoadController(states);
    else
      ASSERT_EQ(Load(*plugin.component(), states.processor), kResultOk);
    lastLoad = chosen;
  }

  void LoadController(const SavedStates& states) {
    ASSERT_EQ(Load(*plugin.controller(), states.processor, &IEditController::setComponentState),
              kResultOk);
    ASSERT_EQ(Load(*plugin.controller(), states.controller, &IEditController::setState), kResultOk);
  }

  // The host plays what the old controller performed before it closes it.
  void MakeControllerAgain() {
    PlayEverything();
    std::string error;
    ASSERT_TRUE(plugin.recreateController(error)) << error;
  }

  Plugin& plugin;
  std::mt19937 rng;
  int late;             // blocks after the next one that the host plays an edit in
  size_t performed = 0; // the edits of the log already taken into `due`
  int next = 0;         // the block that begins next
  std::vector<DueEdit> due;
  std::vector<SavedStates> saved;
  int lastLoad = -1; // the saved states last loaded, while nothing changed a value after them
};

TEST(OrvaneEQSession, TheProcessorEndsOnItsControllersValues) {
  std::string error;
  auto module = Module::load(ORVANE_EQ_BUNDLE, error);
  ASSERT_TRUE(module) << error;
  constexpr unsigned kSessions = 3000;
  unsigned failed = 0;
  std::string first;
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    auto plugin = Plugin::create(*module, kEQProcessor, error);
    ASSERT_TRUE(plugin) << error;
    plugin->activate(48000, kBlock);
    Session session(*plugin, seed);
    session.Run(40);
    const std::string disagreement = session.Disagreement() + session.OffTheLastLoad();
    if (disagreement.empty())
      continue;
    if (failed++ == 0)
      first = "seed " + std::to_string(seed) + " (edits " + std::to_string(session.Late()) +
              " blocks late):" + disagreement;
  }
  EXPECT_EQ(failed, 0u) << "sessions whose processor ends off its controller or off their last "
                           "load; the first, "
                        << first;
}

} // namespace
