// A preset bank as a VST 2.4 host or a bank file hands it back, read into a bank of the
// equaliser's nine slots. A refused bank changes nothing (slots and parameters as they were);
// an accepted one fills the chunk to its end and leaves every name short enough and every value
// in its range.
#include "framework/IPresetBank.h"
#include "support/PluginParamTables.h"
#include "support/TestHalf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> BankBytes(const IPresetBank& bank) {
  KIT_HeapBuf chunk;
  if (!bank.SerializePresets(chunk))
    std::abort();
  return std::vector<uint8_t>(chunk.Bytes(), chunk.Bytes() + chunk.GetSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KIT_HeapBuf chunk;
  if (!chunk.Append(data, int(size)))
    return 0;
  TestHalf controller(kEqParams);
  DeclareEqParams(controller);
  IPresetBank bank(9);
  bank.MakeDefaultPreset("Default", 3, controller);
  const std::vector<uint8_t> slotsBefore = BankBytes(bank);
  const std::vector<double> valuesBefore = controller.Values();
  const int pos = bank.UnserializePresets(chunk, 0, controller);
  if (pos == -1) {
    if (BankBytes(bank) != slotsBefore || controller.Values() != valuesBefore)
      std::abort(); // a refused bank changed something
    return 0;
  }
  if (pos != chunk.GetSize())
    std::abort();
  for (int i = 0; i < bank.NPresets(); ++i) {
    if (strnlen(bank.GetPresetName(i), IPreset::kMaxNameLen) >= size_t(IPreset::kMaxNameLen))
      std::abort();
  }
  for (int i = 0; i < controller.NParams(); ++i) {
    const IParam* p = controller.GetParam(i);
    if (!(p->Value() >= p->Min() && p->Value() <= p->Max()))
      std::abort();
  }
  BankBytes(bank);
  return 0;
}
