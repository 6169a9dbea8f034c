/*
 * Keeps a section in a numbered table slot, together with the member values taken from it.
 */
#include <cassert>

#include "zandor/common/diagnostics.h"
#include "zandor/section/section.h"

namespace zandor::section {

model::MemberValues member_values_of(const CurrentSection& s) {
  return {s.riner2, s.riner3, s.torj, s.area, s.e, s.g};
}

void store_section(SectionTables& tables, int n, const CurrentSection& section, DiagnosticSink& sink) {
  // Slot numbers start at 1; a number past kSectionSlots goes to the sink as a stop before the
  // slot is indexed.
  if (n > kSectionSlots) {
    sink.stop({" TOTAL NUMBER OF NOLINEAR MATERIAL PROPERTIES"});
  }
  assert(n >= 1);
  SectionTables::Slot& slot = tables.slots_[SectionTables::index(n)];
  slot.section = section;
  slot.member = member_values_of(section);
}

}  // namespace zandor::section
