// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Native routines for the Verilog form of a benchmark circuit, loaded into
// Icarus Verilog's vvp (built by iverilog-vpi). They do in compiled code what
// BenchNet.cpp's sampler and tally do on the Kirvan side, so the testbench
// spends no interpreted statements per net.
//
//   $bench_sample(n1, n2, ...)  folds the levels of its arguments into the
//                               64-bit FNV-1a checksum (0 as 0, 1 as 1, any
//                               other level as 2, in argument order) and
//                               counts one sample; handles are taken once.
//   $bench_report               prints "checksum <16 hex digits> samples <n>".
//   $bench_count_changes        from now on counts, for every net and
//                               variable of the calling module and of the
//                               modules in it, the changes of its value after
//                               time 0; the end of the run prints
//                               "net changes <n>". For an untimed run.
#include <cstdint>
#include <vector>

#include <vpi_user.h>

namespace {

const uint64_t fnvOffset = 0xcbf29ce484222325ULL;
const uint64_t fnvPrime = 0x00000100000001b3ULL;

uint64_t checksum = fnvOffset;
int samples = 0;
std::vector<vpiHandle> sampledNets;
bool sampledNetsTaken = false;

struct Watched {
  int lastLevel;
};
std::vector<Watched> watched; // sized once, before any callback points into it
unsigned long long netChanges = 0;

uint64_t levelCode(int scalar) {
  return scalar == vpi0 ? 0 : scalar == vpi1 ? 1 : 2;
}

PLI_INT32 sample(PLI_BYTE8 *) {
  if (!sampledNetsTaken) {
    vpiHandle arguments = vpi_iterate(vpiArgument, vpi_handle(vpiSysTfCall, nullptr));
    if (arguments)
      while (vpiHandle h = vpi_scan(arguments))
        sampledNets.push_back(h);
    sampledNetsTaken = true;
  }
  s_vpi_value value;
  value.format = vpiScalarVal;
  for (vpiHandle h : sampledNets) {
    vpi_get_value(h, &value);
    checksum = (checksum ^ levelCode(value.value.scalar)) * fnvPrime;
  }
  samples++;
  return 0;
}

PLI_INT32 report(PLI_BYTE8 *) {
  vpi_printf(const_cast<PLI_BYTE8 *>("checksum %016llx samples %d\n"),
             static_cast<unsigned long long>(checksum), samples);
  return 0;
}

bool afterTimeZero(const p_vpi_time time) {
  return time->high != 0 || time->low != 0;
}

PLI_INT32 valueChanged(p_cb_data data) {
  Watched &w = *reinterpret_cast<Watched *>(data->user_data);
  const int level = data->value->value.scalar;
  if (level != w.lastLevel && afterTimeZero(data->time))
    netChanges++;
  w.lastLevel = level;
  return 0;
}

PLI_INT32 printChanges(p_cb_data) {
  vpi_printf(const_cast<PLI_BYTE8 *>("net changes %llu\n"), netChanges);
  return 0;
}

// The one-bit nets and variables of the module and of the modules in it.
void addScalarsOf(vpiHandle module, std::vector<vpiHandle> &found) {
  for (PLI_INT32 kind : {vpiNet, vpiReg}) {
    vpiHandle items = vpi_iterate(kind, module);
    if (items)
      while (vpiHandle h = vpi_scan(items))
        if (vpi_get(vpiSize, h) == 1)
          found.push_back(h);
  }
  vpiHandle inner = vpi_iterate(vpiModule, module);
  if (inner)
    while (vpiHandle h = vpi_scan(inner))
      addScalarsOf(h, found);
}

void callAtEnd(PLI_INT32 (*routine)(p_cb_data)) {
  s_cb_data cb{};
  cb.reason = cbEndOfSimulation;
  cb.cb_rtn = routine;
  vpi_register_cb(&cb);
}

PLI_INT32 countChanges(PLI_BYTE8 *) {
  vpiHandle module = vpi_handle(vpiScope, vpi_handle(vpiSysTfCall, nullptr));
  std::vector<vpiHandle> nets;
  addScalarsOf(module, nets);
  watched.assign(nets.size(), Watched{-1});
  static s_vpi_time time{vpiSimTime, 0, 0, 0};
  static s_vpi_value value{vpiScalarVal, {0}};
  for (size_t i = 0; i < nets.size(); i++) {
    s_vpi_value now{vpiScalarVal, {0}};
    vpi_get_value(nets[i], &now);
    watched[i].lastLevel = now.value.scalar;
    s_cb_data cb{};
    cb.reason = cbValueChange;
    cb.cb_rtn = valueChanged;
    cb.obj = nets[i];
    cb.time = &time;
    cb.value = &value;
    cb.user_data = reinterpret_cast<PLI_BYTE8 *>(&watched[i]);
    vpi_register_cb(&cb);
  }
  callAtEnd(printChanges);
  return 0;
}

void registerTask(const char *name, PLI_INT32 (*routine)(PLI_BYTE8 *)) {
  s_vpi_systf_data task{};
  task.type = vpiSysTask;
  task.tfname = const_cast<PLI_BYTE8 *>(name);
  task.calltf = routine;
  vpi_register_systf(&task);
}

void registerTasks() {
  registerTask("$bench_sample", sample);
  registerTask("$bench_report", report);
  registerTask("$bench_count_changes", countChanges);
}

} // namespace

extern "C" {
void (*vlog_startup_routines[])() = {registerTasks, nullptr};
}
