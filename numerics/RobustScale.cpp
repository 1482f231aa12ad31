// Robust scale estimators of Rousseeuw and Croux (1993): Qn, about the first quartile of the
// pairwise distances, and Sn, the low median over the values of each value's high median
// distance to the others. Both stand up to nearly half of the values being wild and come
// scaled to estimate a normal standard deviation, with small-sample correction factors.
//
// Their time-efficient forms never list the n(n - 1)/2 distances: Qn narrows a window of
// candidate partners per row of the sorted sample with one weighted high median
// (Robust_Whimed) per pass; Sn finds each row's high median by bisecting between the values
// below and above it. Robust_sort and Robust_Pull are their sort and selection.
//
// No member traps errors. Working arrays run 0..n with index 0 unused, as the samples do.
#include <cstdint>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

// Consistency factors for the normal distribution.
constexpr double kQnFactor = 2.2219;
constexpr double kSnFactor = 1.1926;

// Qn counts its loops in 16-bit integers.
constexpr int32_t kQnLargestCount = 32767;

// Small-sample corrections; n = 9 of Qn already takes the odd formula.
double QnCorrection(int32_t n) {
  switch (n) {
    case 2: return 0.399;
    case 3: return 0.994;
    case 4: return 0.512;
    case 5: return 0.844;
    case 6: return 0.611;
    case 7: return 0.857;
    case 8: return 0.669;
    default: break;
  }
  if (n <= 1) return 0;
  return n % 2 == 1 ? n / (n + 1.4) : n / (n + 3.8);
}

double SnCorrection(int32_t n) {
  switch (n) {
    case 2: return 0.743;
    case 3: return 1.851;
    case 4: return 0.954;
    case 5: return 1.351;
    case 6: return 0.993;
    case 7: return 1.198;
    case 8: return 1.005;
    case 9: return 1.131;
    default: break;
  }
  if (n <= 1) return 1;
  return n % 2 == 1 ? n / (n - 0.9) : 1;
}

void Exchange(DoubleArray& b, long i, long j) {
  double held = b(i);
  b(i) = b(j);
  b(j) = held;
}

}  // namespace

void MathFunc::Robust_sort(const DoubleArray& a, int32_t n, DoubleArray& b) {
  for (int32_t j = 1; j <= n; ++j) b(j) = a(j);
  if (n < 1) return;
  // The stack keeps the longer part of every split, so it holds at most log2(n) entries.
  struct Part {
    long left, right;
  };
  std::vector<Part> stack{{1, n}};
  while (!stack.empty()) {
    long l = stack.back().left, r = stack.back().right;
    stack.pop_back();
    do {
      long i = l, j = r;
      const double xx = b(rt::CLng((l + r) / 2.0));
      do {
        while (b(i) < xx) ++i;
        while (xx < b(j)) --j;
        if (i <= j) {
          Exchange(b, i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      if (j - l < r - i) {
        if (i < r) stack.push_back({i, r});
        r = j;
      } else {
        if (l < j) stack.push_back({l, j});
        l = i;
      }
    } while (l < r);
  }
}

double MathFunc::Robust_Pull(const DoubleArray& a, int32_t n, int32_t k) {
  DoubleArray c(0, n);
  for (int32_t j = 1; j <= n; ++j) c(j) = a(j);
  long l = 1, lr = n;
  while (l < lr) {
    const double ax = c(k);
    long i = l, j = lr;
    while (i <= j) {
      while (c(i) < ax) ++i;
      while (c(j) > ax) --j;
      if (i <= j) {
        Exchange(c, i, j);
        ++i;
        --j;
      }
    }
    if (j < k) l = i;
    if (k < i) lr = j;
  }
  return c(k);
}

double MathFunc::Robust_Whimed(DoubleArray& a, LongArray& iw, int32_t n) {
  DoubleArray candidates(0, n), candidateWeights(0, n);
  int32_t wtotal = 0;
  for (int32_t i = 1; i <= n; ++i) wtotal = rt::AddL(wtotal, iw(i));
  int32_t wrest = 0;
  int32_t nn = n;
  for (;;) {
    const double trial = Robust_Pull(a, nn, nn / 2 + 1);
    int32_t wleft = 0, wmid = 0;
    for (int32_t i = 1; i <= nn; ++i) {
      if (a(i) < trial) wleft = rt::AddL(wleft, iw(i));
      else if (a(i) == trial) wmid = rt::AddL(wmid, iw(i));
    }
    const int32_t below = rt::AddL(rt::MulL(2, wrest), rt::MulL(2, wleft));
    bool keepLower;
    if (below > wtotal) {
      keepLower = true;
    } else if (rt::AddL(below, rt::MulL(2, wmid)) > wtotal) {
      return trial;
    } else {
      keepLower = false;
    }
    int32_t m = 0;
    for (int32_t i = 1; i <= nn; ++i) {
      if (keepLower ? a(i) < trial : a(i) > trial) {
        ++m;
        candidates(m) = a(i);
        candidateWeights(m) = iw(i);
      }
    }
    if (!keepLower) wrest = rt::AddL(wrest, rt::AddL(wleft, wmid));
    for (int32_t i = 1; i <= m; ++i) {
      a(i) = candidates(i);
      iw(i) = rt::CLng(candidateWeights(i));
    }
    nn = m;
  }
}

double MathFunc::Robust_Qn(const DoubleArray& x, int32_t n) {
  DoubleArray y(0, n), work(0, n);
  LongArray left(0, n), right(0, n), weight(0, n), P(0, n), Q(0, n);
  Robust_sort(x, n, y);
  if (n > kQnLargestCount) rt::Raise(rt::kOverflow);

  const int32_t h = n / 2 + 1;
  const int32_t k = h * (h - 1) / 2;
  for (int32_t i = 1; i <= n; ++i) {
    left(i) = n - i + 2;
    right(i) = n;
  }
  int32_t jhelp = n * (n + 1) / 2;
  const int32_t knew = k + jhelp;
  int32_t nL = jhelp;
  int32_t nR = n * n;
  bool found = false;
  double q = 0;

  // Row i's candidate partners lie in left(i)..right(i); the windows shrink until at most n
  // candidate distances remain or a weighted median hits the wanted order statistic.
  while (nR - nL > n && !found) {
    int32_t j = 1;
    for (int32_t i = 2; i <= n; ++i) {
      if (left(i) <= right(i)) {
        weight(j) = right(i) - left(i) + 1;
        jhelp = left(i) + weight(j) / 2;
        work(j) = y(i) - y(n + 1 - jhelp);
        ++j;
      }
    }
    const double trial = Robust_Whimed(work, weight, j - 1);

    j = 0;
    for (int32_t i = n; i >= 1; --i) {
      while (j < n && y(i) - y(n - j) < trial) ++j;
      P(i) = j;
    }
    j = n + 1;
    for (int32_t i = 1; i <= n; ++i) {
      while (y(i) - y(n - j + 2) > trial) --j;
      Q(i) = j;
    }
    int32_t sumP = 0, sumQ = 0;
    for (int32_t i = 1; i <= n; ++i) {
      sumP += P(i);
      sumQ += Q(i) - 1;
    }

    if (knew <= sumP) {
      for (int32_t i = 1; i <= n; ++i) right(i) = P(i);
      nR = sumP;
    } else if (knew > sumQ) {
      for (int32_t i = 1; i <= n; ++i) left(i) = Q(i);
      nL = sumQ;
    } else {
      q = trial;
      found = true;
    }
  }

  if (!found) {
    int32_t j = 1;
    for (int32_t i = 2; i <= n; ++i) {
      for (int32_t jj = left(i); jj <= right(i); ++jj) {
        work(j) = y(i) - y(n - jj + 1);
        ++j;
      }
    }
    q = Robust_Pull(work, j - 1, knew - nL);
  }
  return QnCorrection(n) * kQnFactor * q;
}

double MathFunc::Robust_Sn(const DoubleArray& x, int32_t n) {
  DoubleArray y(0, n), a2(0, n);
  Robust_sort(x, n, y);

  a2(1) = y(n / 2 + 1) - y(1);

  // Rows in the lower half: the high median lies among the nA = i - 1 distances to values
  // below y(i) and the nB = n - i distances to values above it, found by bisection.
  for (int32_t i = 2; i <= (n + 1) / 2; ++i) {
    const int32_t nA = i - 1, nB = n - i, diff = nB - nA;
    int32_t leftA = 1, leftB = 1, rightA = nB;
    const int32_t Amin = diff / 2 + 1, Amax = diff / 2 + nA;
    while (leftA < rightA) {
      const int32_t length = rightA - leftA + 1;
      const int32_t even = 1 - length % 2;
      const int32_t half = (length - 1) / 2;
      const int32_t tryA = leftA + half, tryB = leftB + half;
      if (tryA < Amin) {
        leftA = tryA + even;
      } else if (tryA > Amax) {
        rightA = tryA;
        leftB = tryB + even;
      } else {
        const double medA = y(i) - y(i - tryA + Amin - 1);
        const double medB = y(tryB + i) - y(i);
        if (medA >= medB) {
          rightA = tryA;
          leftB = tryB + even;
        } else {
          leftA = tryA + even;
        }
      }
    }
    if (leftA > Amax) {
      a2(i) = y(leftB + i) - y(i);
    } else {
      a2(i) = Min(y(i) - y(i - leftA + Amin - 1), y(leftB + i) - y(i));
    }
  }

  // Rows in the upper half: the same search with the roles of below and above exchanged.
  for (int32_t i = (n + 1) / 2 + 1; i <= n - 1; ++i) {
    const int32_t nA = n - i, nB = i - 1, diff = nB - nA;
    int32_t leftA = 1, leftB = 1, rightA = nB;
    const int32_t Amin = diff / 2 + 1, Amax = diff / 2 + nA;
    while (leftA < rightA) {
      const int32_t length = rightA - leftA + 1;
      const int32_t even = 1 - length % 2;
      const int32_t half = (length - 1) / 2;
      const int32_t tryA = leftA + half, tryB = leftB + half;
      if (tryA < Amin) {
        leftA = tryA + even;
      } else if (tryA > Amax) {
        rightA = tryA;
        leftB = tryB + even;
      } else {
        const double medA = y(i + tryA - Amin + 1) - y(i);
        const double medB = y(i) - y(i - tryB);
        if (medA >= medB) {
          rightA = tryA;
          leftB = tryB + even;
        } else {
          leftA = tryA + even;
        }
      }
    }
    if (leftA > Amax) {
      a2(i) = y(i) - y(i - leftB);
    } else {
      a2(i) = Min(y(i + leftA - Amin + 1) - y(i), y(i) - y(i - leftB));
    }
  }

  a2(n) = y(n) - y((n + 1) / 2);
  const double lomed = Robust_Pull(a2, n, (n + 1) / 2);
  return SnCorrection(n) * lomed * kSnFactor;
}

}  // namespace calvora
