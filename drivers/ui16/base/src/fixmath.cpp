// Sine, cosine and vector angle from whole-degree tables with linear
// interpolation between degrees.
#include "ui16/fixmath.h"

namespace {

// 10000 x sin(d) for d = 0..90, rounded; entry 91 repeats 10000 so that the
// interpolation at 90 degrees has a right neighbour.
const SHORT sintable[92] = {
    0, 175, 349, 523, 698, 872, 1045, 1219, 1392, 1564,
    1736, 1908, 2079, 2250, 2419, 2588, 2756, 2924, 3090, 3256,
    3420, 3584, 3746, 3907, 4067, 4226, 4384, 4540, 4695, 4848,
    5000, 5150, 5299, 5446, 5592, 5736, 5878, 6018, 6157, 6293,
    6428, 6561, 6691, 6820, 6947, 7071, 7193, 7314, 7431, 7547,
    7660, 7771, 7880, 7986, 8090, 8192, 8290, 8387, 8480, 8572,
    8660, 8746, 8829, 8910, 8988, 9063, 9135, 9205, 9272, 9336,
    9397, 9455, 9511, 9563, 9613, 9659, 9703, 9744, 9781, 9816,
    9848, 9877, 9903, 9925, 9945, 9962, 9976, 9986, 9994, 9998,
    10000, 10000,
};

// 10000 x tan(d) for d = 0..45, rounded.
const SHORT tantable[46] = {
    0, 175, 349, 524, 699, 875, 1051, 1228, 1405, 1584,
    1763, 1944, 2126, 2309, 2493, 2679, 2867, 3057, 3249, 3443,
    3640, 3839, 4040, 4245, 4452, 4663, 4877, 5095, 5317, 5543,
    5774, 6009, 6249, 6494, 6745, 7002, 7265, 7536, 7813, 8098,
    8391, 8693, 9004, 9325, 9657, 10000,
};

int Normalise(int angle) {
  angle %= 3600;
  return angle < 0 ? angle + 3600 : angle;
}

}  // namespace

LONG Sine(SHORT angle) {
  const int a = Normalise(angle);
  int b = a >= 1800 ? a - 1800 : a;
  if (b >= 900) b = 1800 - b;  // fold into 0..900
  LONG v = sintable[b / 10];
  if (b % 10 != 0) v += ((sintable[b / 10 + 1] - v) * (b % 10)) / 10;
  return a >= 1800 ? -v : v;
}

LONG Cosine(SHORT angle) {
  const int a = Normalise(angle);
  return Sine(SHORT(a + 900 > 3600 ? a - 2700 : a + 900));
}

SHORT Vector2Angle(LONG x, LONG y) {
  const bool xNegative = x < 0;
  const bool yNegative = y < 0;
  long long ax = xNegative ? -(long long)x : x;
  long long ay = yNegative ? -(long long)y : y;
  bool swapped = false;
  if (ay > ax) {
    long long t = ax;
    ax = ay;
    ay = t;
    swapped = true;
  }
  if (ax == 0) return 0;

  // Tangent within the first octant, 0..10000 (64-bit so that large
  // coordinates cannot overflow the product).
  const int r = int(ay * 10000 / ax);
  int d = 0;
  while (d < 450 && r > tantable[d / 10 + 1]) d += 10;
  if (d < 450 && r > tantable[d / 10]) {
    const int t0 = tantable[d / 10];
    const int t1 = tantable[d / 10 + 1];
    if (r == t1) {
      d += 10;
    } else {
      const int diff = t1 - t0;
      d += ((r - t0) * 10 + (diff + 1) / 2) / diff;
    }
  }
  if (swapped) d = 900 - d;
  if (xNegative) d = 1800 - d;
  if (yNegative) d = 3600 - d;
  return SHORT(d);
}
