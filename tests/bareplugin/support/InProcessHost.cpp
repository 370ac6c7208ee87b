/*
 * Builds the host side of the bare plug-in tests: a host application object that names itself and
 * makes host messages, a component handler that records each edit call as text, and a Rig that
 * owns one processor and one controller and drives them. The constructor initialises and connects
 * both halves. Activate must run before Process, because it sets up processing, stereo buses and
 * the process record's buffers before switching the processor on. GetState and SetState move state
 * blobs through memory streams.
 */
#include "support/InProcessHost.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstdio>

namespace inprocess {

tresult PLUGIN_API HostApp::getName(String128 name) {
  const char16_t text[] = u"In-process Host";
  // std::size counts the terminating zero as well, so all 16 characters are copied and the name
  // arrives null-terminated.
  for (size_t i = 0; i < std::size(text); ++i)
    name[i] = text[i];
  return kResultOk;
}

// Only a request whose class and interface ids are both IMessage yields an object; any other pair
// returns kResultFalse with *obj left null.
tresult PLUGIN_API HostApp::createInstance(TUID cid, TUID iid, void** obj) {
  *obj = nullptr;
  if (FUID::fromTUID(cid) == IMessage::iid && FUID::fromTUID(iid) == IMessage::iid) {
    *obj = static_cast<IMessage*>(new HostMessage());
    return kResultOk;
  }
  return kResultFalse;
}

tresult PLUGIN_API Handler::beginEdit(ParamID id) {
  calls.push_back("begin " + std::to_string(id));
  return kResultOk;
}
tresult PLUGIN_API Handler::performEdit(ParamID id, ParamValue value) {
  char text[64];
  // The text rounds to six decimals (0.5 becomes "perform 3 0.500000"), which is why edits also
  // keeps the exact value.
  std::snprintf(text, sizeof text, "perform %u %.6f", id, value);
  calls.push_back(text);
  edits.emplace_back(id, value);
  return kResultOk;
}
tresult PLUGIN_API Handler::endEdit(ParamID id) {
  calls.push_back("end " + std::to_string(id));
  return kResultOk;
}
tresult PLUGIN_API Handler::restartComponent(int32 flags) {
  calls.push_back("restart " + std::to_string(flags));
  return kResultOk;
}
tresult PLUGIN_API Handler::startGroupEdit() {
  calls.push_back("group");
  return kResultOk;
}
tresult PLUGIN_API Handler::finishGroupEdit() {
  calls.push_back("endgroup");
  return kResultOk;
}

Rig::Rig()
    : host(new HostApp), handler(new Handler), processor(new bare::BareProcessor),
      controller(new bare::BareController) {
  // Both halves get the same host before the handler is set and the two are connected to each
  // other.
  processor->initialize(static_cast<IHostApplication*>(host));
  controller->initialize(static_cast<IHostApplication*>(host));
  controller->setComponentHandler(handler);
  processor->connect(controller);
  controller->connect(processor);
}

Rig::~Rig() {
  // Processing is stopped before the buffers are freed and the components terminated; each object
  // is released only after terminate.
  Deactivate();
  data.unprepare();
  processor->disconnect(controller);
  controller->disconnect(processor);
  controller->setComponentHandler(nullptr);
  controller->terminate();
  processor->terminate();
  controller->release();
  processor->release();
  handler->release();
  host->release();
}

void Rig::Activate(int32 size, int32 maxBlock, double rate) {
  // Deactivating first lets a test activate again with another sample size, since the processor
  // refuses setupProcessing while active.
  Deactivate();
  sampleSize = size;
  ProcessSetup setup{kRealtime, size, maxBlock, rate};
  processor->setupProcessing(setup);
  SpeakerArrangement stereo = SpeakerArr::kStereo;
  processor->setBusArrangements(&stereo, 1, &stereo, 1);
  for (int32 i = 0; i < processor->getBusCount(kAudio, kInput); ++i)
    processor->activateBus(kAudio, kInput, i, true);
  for (int32 i = 0; i < processor->getBusCount(kAudio, kOutput); ++i)
    processor->activateBus(kAudio, kOutput, i, true);
  // prepare reads the processor's buses, so the arrangement and bus activation above must come
  // first.
  data.unprepare();
  data.prepare(*processor, maxBlock, size);
  data.symbolicSampleSize = size;
  data.inputParameterChanges = &inChanges;
  data.outputParameterChanges = &outChanges;
  data.inputEvents = &inEvents;
  data.outputEvents = &outEvents;
  processor->setActive(true);
  processor->setProcessing(true);
  active = true;
}

void Rig::Deactivate() {
  // Makes repeated calls, and the destructor's call after an explicit Deactivate, do nothing.
  if (!active)
    return;
  processor->setProcessing(false);
  processor->setActive(false);
  active = false;
}

void Rig::ReplaceController() {
  processor->disconnect(controller);
  controller->disconnect(processor);
  controller->setComponentHandler(nullptr);
  controller->terminate();
  controller->release();
  controller = new bare::BareController;
  controller->initialize(static_cast<IHostApplication*>(host));
  controller->setComponentHandler(handler);
  processor->connect(controller);
  controller->connect(processor);
  // The new controller is synced last, from the processor's current state blob, after it has been
  // connected.
  const std::vector<uint8_t> bytes = GetState(*processor);
  auto* stream = new MemoryStream(static_cast<const void*>(bytes.data()), TSize(bytes.size()));
  controller->setComponentState(stream);
  stream->release();
}

tresult Rig::Process(int32 numSamples) {
  data.numSamples = numSamples;
  // Output queues are emptied before the call and input queues after it, so a test can read what
  // one block emitted and queue inputs for the next.
  outChanges.clearQueue();
  outEvents.clear();
  const tresult result = processor->process(data);
  inChanges.clearQueue();
  inEvents.clear();
  return result;
}

std::vector<uint8_t> GetState(IComponent& component) {
  auto* stream = new MemoryStream();
  std::vector<uint8_t> bytes;
  // A failed getState leaves the vector empty.
  if (component.getState(stream) == kResultOk)
    bytes.assign(stream->getData(), stream->getData() + stream->getSize());
  stream->release();
  return bytes;
}

tresult SetState(IComponent& component, const std::vector<uint8_t>& bytes) {
  auto* stream = new MemoryStream(static_cast<const void*>(bytes.data()), TSize(bytes.size()));
  const tresult result = component.setState(stream);
  stream->release();
  return result;
}

} // namespace inprocess
