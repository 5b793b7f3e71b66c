## Reference values for the signal-processing library tests (tests/dsp/).
##
## Run once from the repository root with Debian's Octave and its signal package:
##   octave-cli tools/dsp_refs.m
## Writes tests/data/dsp/<name>.txt: the values of one vector, one per line (%.17g); complex
## values as two numbers (real, imaginary) per line.

pkg load signal
outdir = "tests/data/dsp";
if (! exist (outdir, "dir"))
  mkdir (outdir);
endif

function put (outdir, name, v)
  fid = fopen (fullfile (outdir, [name ".txt"]), "w");
  v = v(:);
  for k = 1:numel (v)
    if (iscomplex (v))
      fprintf (fid, "%.17g %.17g\n", real (v(k)), imag (v(k)));
    else
      fprintf (fid, "%.17g\n", v(k));
    endif
  endfor
  fclose (fid);
endfunction

## ---- windows (the signal package's definitions) --------------------------------------------
for n = [7 8 12]
  ## The Hanning window without zero end points, (k + 1) / (n + 1): the inner points of the
  ## zero-ended window of n + 2 points (Octave's own hanning keeps the zeros).
  w = hann (n + 2);
  put (outdir, sprintf ("hanning_%d", n), w(2:end-1));
  put (outdir, sprintf ("hamming_%d", n), hamming (n));
  put (outdir, sprintf ("blackmanharris_%d", n), blackmanharris (n));
  put (outdir, sprintf ("hann_%d", n), hann (n));         # zero end points: the cosine window
endfor
for n = [4 5 8 9 12]
  put (outdir, sprintf ("kaiser_%d_6", n), kaiser (n, 6));
endfor

## ---- real FFT in the half-complex layout ------------------------------------------------------
function h = halfcomplex (x)
  n = numel (x); X = fft (x(:));
  h = zeros (n, 1);
  h(1) = real (X(1));
  for k = 1:floor ((n + 1) / 2) - 1
    h(k + 1) = real (X(k + 1));
    h(n - k + 1) = imag (X(k + 1));
  endfor
  if (mod (n, 2) == 0)
    h(n / 2 + 1) = real (X(n / 2 + 1));
  endif
endfunction
x = sin ((0:1000)' * 0.37) + 0.25 * cos ((0:1000)' .^ 1.3);
put (outdir, "rfft_input_1001", x);
put (outdir, "rfft_output_1001", halfcomplex (x));

## ---- analytic signal of the zero-padded input (padded to the next power of two, cut back) ---
function y = padded_hilbert (x)
  n = rows (x); m = 2 ^ nextpow2 (n);
  X = fft (x, m);
  h = [1; 2 * ones(fix ((m - 1) / 2), 1); ones(1 - rem (m, 2), 1); zeros(fix ((m - 1) / 2), 1)];
  y = ifft (X .* h);
  y = y(1:n, :);
endfunction
x5 = [0.3; -1.2; 2.5; 0.7; -0.4];
put (outdir, "hilbert5_input", x5);
put (outdir, "hilbert5_output", padded_hilbert (x5));
x6 = [1 0.5; 2 -0.5; -1 1.5; 0.25 2; 3 -1; -2 0];
put (outdir, "hilbert6x2_input", x6);
put (outdir, "hilbert6x2_output", padded_hilbert (x6));   # column by column

## ---- band sums of power over the nominal octave and third-octave bands -------------------------
## f = 0 .. 24000 Hz in 1 Hz steps; H = 1 / sqrt(1 + (f / 1000)^2). Band of centre fc: bins from
## the first at or above fc 2^(-1/(2L)) to the last strictly below fc 2^(1/(2L)); then the
## boundaries between neighbours that overlap or leave a gap are moved to
## m = floor((first(k) + last(k - 1)) / 2) + 1.
f = 0:24000;
H = 1 ./ sqrt (1 + (f / 1000) .^ 2);
function [first, last] = nominal_bands (f, L, fc)
  lo = fc * 2 ^ (-1 / (2 * L)); hi = fc * 2 ^ (1 / (2 * L));
  first = zeros (size (fc)); last = first;
  for i = 1:numel (fc)
    first(i) = find (f > 0 & f >= lo(i), 1);
    last(i) = find (f < hi(i), 1, "last");
  endfor
  for k = 2:numel (fc)
    if (first(k) != last(k - 1) + 1)
      m = floor ((first(k) + last(k - 1)) / 2) + 1;
      first(k) = m; last(k - 1) = m - 1;
    endif
  endfor
endfunction
oct = [31.5 62.5 125 250 500 1000 2000 4000 8000 16000];
third = [10 12.5 16 20 25 31.5 40 50 62.5 80 100 125 160 200 250 315 400 500 630 800 1000 1260 ...
         1600 2000 2500 3150 4000 5000 6300 8000 10000 12500 16000 20000];
[a, b] = nominal_bands (f, 1, oct);
v = arrayfun (@(i) sqrt (sum (H(a(i):b(i)) .^ 2)), 1:numel (oct));
put (outdir, "octave_sums", v);
[a, b] = nominal_bands (f, 3, third);
v = arrayfun (@(i) sqrt (sum (H(a(i):b(i)) .^ 2)), 1:numel (third));
put (outdir, "third_octave_sums", v);
put (outdir, "third_octave_first", a);
put (outdir, "third_octave_last", b);

## ---- sweeps: trunc(A sin(phi) + 0.5) ------------------------------------------------------------
A = 32767; fs = 48000; f1 = 20; f2 = 20000; T = 0.05;
N = fix (T * fs + 0.5); t = (0:N - 1)' / fs;
R = log (f2 / f1) / T;
put (outdir, "sweep_exp", fix (A * sin (2 * pi * (f1 / R) * (exp (R * t) - 1)) + 0.5));
put (outdir, "sweep_lin", fix (A * sin (pi * t .* (2 * f1 + (f2 - f1) * t / T)) + 0.5));
