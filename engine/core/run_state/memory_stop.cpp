/*
 * Turns exhausted memory into a setting stop. The message is recorded here, and runEngine closes
 * the files afterwards.
 */
#include "engine/core/run_state/memory_stop.hpp"

#include <string>

#include "platform/files/free_space.hpp"
#include "platform/numeric/memory_shortage.hpp"

namespace kestro::engine {

Flow memoryStop(RunContext& run, const std::bad_alloc& error, std::string_view stage) {
    // The pointer cast gives null for a plain bad_alloc, which knows neither size nor advice; the
    // stage's name then has to serve.
    if (const auto* shortage = dynamic_cast<const numeric::MemoryShortage*>(&error))
        return settingStop(run, std::string(shortage->what()) + " (" + files::sizeText(shortage->bytes()) +
                                    " of memory); " + shortage->advice());
    return settingStop(run, "the memory ran out in the run's " + std::string(stage) +
                                " stage; free memory, or give the run fewer data, a smaller MAXPTS or fewer "
                                "threads (KESTRO_THREADS)");
}

}  // namespace kestro::engine
