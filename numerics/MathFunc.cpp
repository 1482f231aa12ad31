// Class frame of MathFunc: identity, interface order and registration with the component
// registry. Creating an object runs no code of the class; FitErrorsState starts empty.
#include "numerics/MathFunc.h"

namespace calvora {

MathFunc::MathFunc() = default;
// Defined out of line, the virtual destructor is the class's key function under the Itanium C++
// ABI, which places the vtable in this unit.
MathFunc::~MathFunc() = default;

// A name's place in the list is what counts, and it differs from the order of declaration in the
// class. GetDerivatives, for example, is declared among the splines but stands at position 133,
// the third name of the 27th row of five. Inserting or moving a name shifts the positions after
// it, so the list must keep its order.
const std::vector<std::string>& MathFuncMembers() {
  // Built on the first call, which may come from the static registration below, before main. The
  // reference handed out stays valid after the call because the vector has static storage.
  static const std::vector<std::string> kMembers = {
      "Complex_Add", "Complex_Subtract", "Complex_Multiply", "Complex_Divide", "Complex_Power",
      "Complex_Exp", "Complex_Log", "Complex_Root", "Complex_Abs", "FUNC_Sq",
      "FUNC_Abs", "FUNC_Power", "Math_Asin", "Math_Round", "Root_laguer",
      "Root_zroots", "Root_zbrent", "Interpolate_LagrangeBase0", "Interpolate_LagrangeBase1", "Interpolate_BarycentricBase0",
      "Interpolate_BarycentricBase1", "Interpolate_NewtonBase0", "Interpolate_NewtonBase1", "Interpolate_CubicSpline_Shammas", "Interpolate_CubicSpline_ChapraAndCanale",
      "Interpolate_CubicSpline_ChapraAndCanale2", "Interpolate_CubicSplineBase0", "Interpolate_CubicSplineBase0Matrix", "Interpolate_CubicSplineBase1", "LP_SimplexMethod",
      "Matrix_Transpose", "Matrix_Invert", "Matrix_Multiply", "Matrix_TriDiag", "Matrix_TriDiagonal",
      "Matrix_CreateMatrix", "Matrix_TransposeMatrix", "Matrix_ScaleMatrix", "Matrix_AddMatrix", "Matrix_SubMatrix",
      "Matrix_FillHalf", "Matrix_MultiplyMatrix", "Matrix_Determinant", "Matrix_InvertMatrix", "Matrix_InsertMatrix",
      "Matrix_CombineMatrix", "Matrix_SwapRow", "Matrix_SwapCol", "Matrix_SubMat", "Matrix_PrintMatrix",
      "Reg_FitRandomXY", "Reg_FitXY", "Reg_FitXY0", "Reg_FitXYPerpendicular", "Reg_Slopes",
      "Gamma_gammp", "STAT_Chi2p", "STAT_Chi2q", "STAT_Chi2_CDF_INV", "STAT_Normal_CDF_INV",
      "Gamma_gammq", "Gamma_gser", "Gamma_gcf", "Gamma_gammln", "Search_mnbrak",
      "Search_brent", "Sort_BubbleNumbers", "Sort_BubbleText", "Sort_SelectionNumbers", "Sort_SelectionText",
      "Sort_ShellNumbers", "Sort_ShellText", "Sort_QuickNumbers", "Sort_QuickText", "Sort_Sort1",
      "Sort_Sort2", "Sort_Sort3", "Sort_HeapSort2", "STAT_Distance", "STAT_Mean",
      "STAT_Var", "STAT_MeanVarCoVar", "STAT_TTESTSameVar", "STAT_TTESTPaired", "STAT_FTEST",
      "STAT_TTESTDiffPaired", "STAT_TTESTDiffVar", "STAT_SimulFTest", "STAT_PROBF", "STAT_Moments",
      "STAT_BETACF", "STAT_BETAI", "STAT_AveVar", "STAT_ChiXY", "STAT_Contingency1",
      "STAT_ModelMeasures", "STAT_ResistantR2", "STAT_Median", "STAT_Residue", "STAT_MReg_Statistics",
      "STAT_PRTRNG", "STAT_QTRNG", "STAT_QTRNG0", "STAT_InvNorm", "STAT_NormProb1",
      "STAT_NormProb2", "STAT_NormProb3", "STAT_PROBST", "STAT_TINV", "STAT_DINVNR",
      "STAT_CUMNOR", "STAT_SPMPAR", "STAT_IPMPAR", "STAT_STVALN", "STAT_DEVLPL",
      "STAT_CCC", "STAT_GCCC2", "STAT_GCCC", "STAT_MannWhitney", "STAT_KolmogorovSmirnov2",
      "STAT_KolmogorovSmirnov1", "STAT_ProbKS", "STAT_ShapiroWilk", "STAT_Poly", "Min",
      "Max", "Swap", "Sign", "MinMatrix", "MaxMatrix",
      "RectToPolar", "PolarToRect", "GetDerivatives", "LogY", "Rank_CRank",
      "Rank_Pearson", "Rank_Invert", "Rank_Spearman", "Rank_Kendall", "Error_Erfcc",
      "Reg_MedFit", "STAT_rofunc", "Sort_selectf", "Poly_value", "STAT_Corr",
      "STAT_CPI", "FormatOutput", "FormatText", "STAT_EDFGOF", "STATS",
      "PValue", "Robust_sort", "Robust_Pull", "Robust_Qn", "Robust_Sn",
      "Robust_Whimed", "Sort_BubbleNumbers2", "Sort_BubbleNumbers3", "Sort_HeapSort3",
  };
  return kMembers;
}

namespace {
// The constructor of the single instance does the registering during this unit's static
// initialisation. CreateMathFunc looks the class up by its identifier and therefore relies on this
// having run.
struct Registration {
  Registration() {
    auto& registry = rt::Registry::instance();
    // The factory makes a new object on each call, so clients never share the fit data that
    // Reg_FitRandomXY leaves for STAT_ChiXY.
    registry.registerClass(kMathFuncClassId, "MathFunc", [] { return std::make_shared<MathFunc>(); });
    registry.registerInterface(kMathFuncInterfaceId, {"_MathFunc", MathFuncMembers()});
    // Clients built against the earlier identifier reach the same members.
    registry.aliasInterface(kMathFuncEarlierInterfaceId, kMathFuncInterfaceId);
  }
} gRegistration;
}  // namespace

// Goes through the registry instead of calling make_shared directly, so the identifier used here
// must be the one registered above. The caller receives shared ownership of the object.
std::shared_ptr<MathFunc> CreateMathFunc() { return rt::CreateObject<MathFunc>(kMathFuncClassId); }

}  // namespace calvora
