// Library frame of the growth-model library: class and interface identities, and the one
// MathFunc object per thread that every member of the library shares.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"

namespace growth {

inline constexpr char kTivaronClassId[] = "6f216933-14e6-4f71-b150-20c6ab067126";
inline constexpr char kTivaronInterfaceId[] = "0f41a427-e233-4f4e-8494-830c75561485";
inline constexpr char kOltjenClassId[] = "c5a98921-9d56-417d-8177-73c86e12e351";
inline constexpr char kOltjenInterfaceId[] = "472a4a5f-2c62-4f6f-82c4-dcb419d1c49c";
inline constexpr char kWilliamsClassId[] = "fc662dc5-abff-44b2-95d3-a0b5c4a8c744";
inline constexpr char kWilliamsInterfaceId[] = "3b12efa8-fa01-42ae-ad78-8e0437be9e67";

// The source text of run-time errors raised inside the library.
inline constexpr char kLibrarySource[] = "Growth";

// The thread's MathFunc, created through the registry the first time a member needs it and
// held until the thread ends.
calvora::MathFunc& Math();

// The weighings of BWMatrix (row 1 days, row 2 weights, one column each from 0 on) as knots
// in ascending order of day. They are sorted as pairs so that every weight keeps its own day
// whatever the order of the caller's columns; sorted input comes through unchanged.
void ReadWeighings(const rt::DoubleArray& BWMatrix, rt::DoubleArray& days, rt::DoubleArray& weights);

}  // namespace growth
