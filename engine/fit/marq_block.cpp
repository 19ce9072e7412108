#include "fit/marq_block.hpp"

#include <stdexcept>

namespace kestro::fit {

void MQDFLT(MARQ_BLOCK& block) {
    block.XMIN.fill(-kMarqNoBound);
    block.XMAX.fill(kMarqNoBound);
    block.DELMIN.fill(0.0);
    block.MASK.fill(0);
    block.D.fill(0.0);
    block.NTRACE = -1;
    block.METHD = 1;
    block.KALCP = 0;
    block.KORDIF = 1;
    block.NFLAT = 1;
    block.NFMAX = 1000000;
    block.MAXIT = 100;
    block.MAXSUB = 30;
    block.RELDIF = 1e-8;
    block.RELMIN = 1e-6;
    block.LAMBDA0 = 1.0;
    block.FACMAX = 10.0;
    block.LEQU = 0;
    block.KERRAN = 105;
}

MarqArrays::MarqArrays(MarqCapacity capacity) : m_capacity(capacity) {
    if (capacity.maxPoints < 1 || capacity.maxParameters < 1 ||
        capacity.maxParameters > kMarqParameterCapacity) {
        throw std::invalid_argument("MarqArrays: capacity must be at least 1 point by 1 parameter "
                                    "and at most 20 parameters");
    }
    const auto points = static_cast<std::size_t>(capacity.maxPoints);
    m_y.assign(points, 0.0);
    m_ySigma.assign(points, 0.0);
    m_fit.assign(points, 0.0);
    m_fitSave.assign(points, 0.0);
    m_jacobian.assign(points * static_cast<std::size_t>(capacity.maxParameters), 0.0);
}

}  // namespace kestro::fit
