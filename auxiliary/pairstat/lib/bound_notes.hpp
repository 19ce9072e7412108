#pragma once
// What pairstat's window and standard error say of a model whose fit stopped
// at a bound, in the words the engine's report uses (fit/bound_stop_text.hpp).
#include <string>

#include "auxiliary/pairstat/lib/model_fits.hpp"

namespace kestro::pairstat {

// One paragraph: the model, then each free parameter that ended on a bound,
// where that bound lies in terms of the data and what it means. Empty when
// none did (C0 at 0 is a model without nugget, not a stop).
std::string boundNote(const ModelFit& model);

}  // namespace kestro::pairstat
