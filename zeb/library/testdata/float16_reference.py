# For each float32 value given, numpy's float16 of it: the 16-bit pattern in
# hexadecimal and the value it reads back as (repr of the float32).
import sys

import numpy as np

for text in sys.argv[1:]:
    half = np.float32(float(text)).astype(np.float16)
    print(f"{int(half.view(np.uint16)):04x} {np.float32(half)!r}")
