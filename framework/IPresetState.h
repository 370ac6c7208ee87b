#pragma once

#include <vector>

class IFxBase;
class KIT_HeapBuf;

// What preset slots, the preset bank and the preset layouts' readers need from the controller
// that owns them: its parameters (the layout processor chunks are read against), capturing its
// processor chunk (IFxBase::SerializeState) and controller chunk (the controller's own
// SerializeState), loading what the readers took, and the host and editor work that follows a
// restore (pushing the values to the host, the change hook, the GUI).
class IPresetState {
public:
  virtual IFxBase& PresetParams() = 0;
  virtual bool CaptureProcessorChunk(KIT_HeapBuf& chunk) = 0;  // appends
  virtual bool CaptureControllerChunk(KIT_HeapBuf& chunk) = 0; // appends
  // The parameters take values (one per parameter, as ProcessorChunk reads them; read-only
  // parameters are left alone), then the change hook runs for every parameter.
  virtual void LoadProcessorValues(const std::vector<double>& values) = 0;
  // Reads a controller chunk at pos into the controller; the position after it, or -1.
  virtual int LoadControllerChunk(const KIT_HeapBuf& chunk, int pos) = 0;
  // Where the controller's reader ends a controller chunk at pos, or -1 when it does not read
  // it. The controller is left as it was.
  virtual int ControllerChunkEnd(const KIT_HeapBuf& chunk, int pos) = 0;
  virtual void OnPresetRestored() = 0;

protected:
  ~IPresetState() = default;
};
