#include "SetPlans.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {}  // namespace

const std::vector<Plan>& outdoorPlans() {
    static const std::vector<Plan> plans{};
    return plans;
}

}  // namespace assetgen
