// The wrapper and the bare plug-in in one process, so that the controller can be watched
// and driven directly: the transfer timer on the run loop pumped by the host's idle calls,
// the controller's edit gestures turned into host calls, and the direct program road.
#include "tests/vst2/bare/ExtInProcessFixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace extinprocess;

TEST_F(ExtInProcess, HostValuesReachTheControllerOnTheIdlePumpedTimer) {
  const double before = controller->getParamNormalized(bare::kGain);
  effect->setParameter(effect, bare::kGain, 0.25f);
  dispatch(effIdle);
  EXPECT_EQ(controller->getParamNormalized(bare::kGain), before);
  clock.advance(49);
  dispatch(effIdle);
  EXPECT_EQ(controller->getParamNormalized(bare::kGain), before);
  clock.advance(1);
  dispatch(effIdle);
  EXPECT_DOUBLE_EQ(controller->getParamNormalized(bare::kGain), 0.25);

  // The editor's idle call pumps it as well.
  effect->setParameter(effect, bare::kMix, 0.5f);
  clock.advance(50);
  dispatch(effEditIdle);
  EXPECT_DOUBLE_EQ(controller->getParamNormalized(bare::kMix), 0.5);
}

TEST_F(ExtInProcess, EditGesturesBecomeHostCalls) {
  dispatch(effOpen); // the host holds the effect
  gCalls.clear();
  fx->beginEdit(bare::kGain);
  fx->SetParameterFromGUI(bare::kGain, 0.125);
  fx->endEdit(bare::kGain);
  EXPECT_EQ(editCalls(),
            (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
  for (const Call& c : gCalls)
    EXPECT_EQ(c.index, bare::kGain);
  EXPECT_FLOAT_EQ(gCalls[1].opt, 0.125f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, bare::kGain), 0.125f);

  // An edit of a parameter the host does not see (the read-only meter) stays inside.
  gCalls.clear();
  fx->beginEdit(bare::kMeter);
  fx->SetParameterFromGUI(bare::kMeter, 0.5);
  fx->endEdit(bare::kMeter);
  EXPECT_TRUE(editCalls().empty());
}

TEST_F(ExtInProcess, NoHostCallsBeforeTheHostHoldsTheEffect) {
  fx->RestorePreset(1);
  fx->beginEdit(bare::kGain);
  fx->SetParameterFromGUI(bare::kGain, 0.5);
  fx->endEdit(bare::kGain);
  EXPECT_TRUE(editCalls().empty());
  // The values are there all the same.
  EXPECT_FLOAT_EQ(effect->getParameter(effect, bare::kGain), 0.5f);
}

namespace {

VstMidiEvent midiEvent(VstInt32 delta, uint8_t status, uint8_t d1, uint8_t d2) {
  VstMidiEvent e{};
  e.type = kVstMidiType;
  e.byteSize = sizeof(VstMidiEvent);
  e.deltaFrames = delta;
  e.midiData[0] = char(status);
  e.midiData[1] = char(d1);
  e.midiData[2] = char(d2);
  return e;
}

} // namespace

// Two presets: the program parameter has two steps, so program p is the value p / 2. Program 2
// is 1.0, which the preset parameter reads as the last program of the host's list (a host
// stepping a list of two programs sends 0 and 1.0): it selects preset 1, not none. Program 3 is
// past the steps and only stores the number.
TEST_F(ExtInProcess, ProgramRoadCallsGuardTheStepCount) {
  dispatch(effOpen);
  wrapper->setProgram(0);
  ASSERT_EQ(fx->GetCurrentPresetIdx(), 0);
  ASSERT_DOUBLE_EQ(fx->GetParam(bare::kGain)->Value(), 0.0);
  EXPECT_EQ(IPresetBank::PresetIndexFromNormalized(1.0, 2), 1);

  gCalls.clear();
  wrapper->setProgram(2);
  EXPECT_EQ(wrapper->getProgram(), 2);
  EXPECT_EQ(fx->GetCurrentPresetIdx(), 1);
  EXPECT_DOUBLE_EQ(fx->GetParam(bare::kGain)->Value(), -12.0); // "Quiet"
  EXPECT_FALSE(editCalls().empty());                           // the host heard of it

  wrapper->setProgram(0);
  gCalls.clear();
  wrapper->setProgram(3);
  EXPECT_EQ(wrapper->getProgram(), 3);
  EXPECT_EQ(fx->GetCurrentPresetIdx(), 0);
  EXPECT_DOUBLE_EQ(fx->GetParam(bare::kGain)->Value(), 0.0);
  EXPECT_TRUE(editCalls().empty());
}

// A bank's setChunk hands the bank's current preset to the processor itself: its parameters
// hold the preset's values from the next block on, whatever the processor was given before.
TEST_F(ExtInProcess, ABankChunkSetsTheProcessorsParameters) {
  dispatch(effOpen);
  dispatch(effSetBlockSize, 0, 64);
  dispatch(effMainsChanged, 0, 1);
  wrapper->setProgram(1); // "Quiet": -12 dB, "Hot"
  effect->setParameter(effect, bare::kMix, 0.25f);

  // The bank as this version writes it: "Unity" and "Quiet", the second at -6 dB, mix 50 %.
  auto slot = [](std::vector<uint8_t>& b, const char* name, std::vector<double> values) {
    auto put = [&b](const void* p, size_t n) {
      b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    const int32_t length = int32_t(std::strlen(name)), version = bare::kEffectVersion;
    const uint8_t initialized = 1;
    put(&length, 4);
    put(name, size_t(length));
    put(&initialized, 1);
    put(&version, 4);
    for (double v : values)
      put(&v, 8);
    put(&version, 4);
  };
  std::vector<uint8_t> bank = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x02, 0x00};
  slot(bank, "Unity", {0.0, 1000.0, 100.0, 0.0, 4.0, 0.0});
  slot(bank, "Quiet", {-6.0, 2000.0, 50.0, 0.0, 7.0, 1.0});
  ASSERT_EQ(wrapper->setChunk(bank.data(), VstInt32(bank.size()), false), 1);

  Block block(64);
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  const double expected[] = {-6.0, 2000.0, 50.0, 0.0, 7.0, 1.0};
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(bareProcessor->GetParam(i)->Value(), expected[i]) << i;
  // And they stay: nothing the host or the controller queued before arrives after them.
  dispatch(effIdle);
  clock.advance(100);
  dispatch(effIdle);
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  for (int i = 0; i < 6; ++i)
    EXPECT_DOUBLE_EQ(bareProcessor->GetParam(i)->Value(), expected[i]) << i;
  dispatch(effMainsChanged, 0, 0);
}

TEST_F(ExtInProcess, HostTimeReachesTheProcessContext) {
  dispatch(effOpen);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.f);
  dispatch(effSetBlockSize, 0, 64);
  dispatch(effMainsChanged, 0, 1);
  gTime = {};
  gTime.samplePos = 96000;
  gTime.sampleRate = 48000;
  gTime.ppqPos = 4.5;
  gTime.tempo = 132;
  gTime.barStartPos = 4;
  gTime.timeSigNumerator = 7;
  gTime.timeSigDenominator = 8;
  gTime.flags =
      kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
  gHasTime = true;
  Block block(64);
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  const ProcessContext& c = bareProcessor->GetProcessContext();
  EXPECT_EQ(c.projectTimeSamples, 96000);
  EXPECT_EQ(c.sampleRate, 48000);
  EXPECT_EQ(c.projectTimeMusic, 4.5);
  EXPECT_EQ(c.tempo, 132);
  EXPECT_EQ(c.barPositionMusic, 4);
  EXPECT_EQ(c.timeSigNumerator, 7);
  EXPECT_EQ(c.timeSigDenominator, 8);
  const uint32 wanted = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid |
                        ProcessContext::kTempoValid | ProcessContext::kBarPositionValid |
                        ProcessContext::kTimeSigValid;
  EXPECT_EQ(c.state & wanted, wanted);
  EXPECT_EQ(c.state & ProcessContext::kCycleValid, 0u);
  dispatch(effMainsChanged, 0, 0);
}

TEST_F(ExtInProcess, MidiEventsReachTheProcessorAsNotesAndControllers) {
  dispatch(effOpen);
  dispatch(effSetBlockSize, 0, 64);
  dispatch(effMainsChanged, 0, 1);
  VstMidiEvent note = midiEvent(5, 0x92, 60, 127);
  VstMidiEvent cc = midiEvent(9, 0xB1, 7, 127);
  char dump[] = {char(0xF0), 0x7D, 0x01, char(0xF7)};
  VstMidiSysexEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.byteSize = sizeof(VstMidiSysexEvent);
  sysex.dumpBytes = 4;
  sysex.sysexDump = dump;
  struct Events {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
  };
  Events first{2, 0, {reinterpret_cast<VstEvent*>(&note), reinterpret_cast<VstEvent*>(&sysex)}};
  EXPECT_EQ(effect->dispatcher(effect, effProcessEvents, 0, 0, &first, 0.f), 1);
  Block block(64);
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  EXPECT_EQ(bareProcessor->midiCount, 1);
  EXPECT_EQ(bareProcessor->lastMidi.status, 0x92);
  EXPECT_EQ(bareProcessor->lastMidi.data1, 60);
  EXPECT_EQ(bareProcessor->lastMidi.data2, 127);
  EXPECT_EQ(bareProcessor->lastMidi.offset, 5);
  EXPECT_EQ(bareProcessor->sysExCount, 1);

  // A controller goes through the MIDI mapping: a control change on channel 2 at its offset.
  Events second{1, 0, {reinterpret_cast<VstEvent*>(&cc), nullptr}};
  EXPECT_EQ(effect->dispatcher(effect, effProcessEvents, 0, 0, &second, 0.f), 1);
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  EXPECT_EQ(bareProcessor->midiCount, 2);
  EXPECT_EQ(bareProcessor->lastMidi.status, 0xB1);
  EXPECT_EQ(bareProcessor->lastMidi.data1, 7);
  EXPECT_EQ(bareProcessor->lastMidi.data2, 127);
  EXPECT_EQ(bareProcessor->lastMidi.offset, 9);

  // Nothing is carried into the next block.
  effect->processReplacing(effect, block.inputs, block.outputs, 64);
  EXPECT_EQ(bareProcessor->midiCount, 2);
  EXPECT_EQ(bareProcessor->sysExCount, 1);
  dispatch(effMainsChanged, 0, 0);
}
