## Reference values for the room-acoustic filter banks and the strength reference energy
## (tests/rat/ComputeFiltTest.cpp, tests/rat/ComputeStrengthOctCorrTest.cpp).
##
## Run once from the repository root with Debian's Octave and its signal package:
##   octave-cli tools/rat_refs.m
## It writes plain text tables (one row of numbers per line, %.17g) to tests/data/rat/.

pkg load signal
outdir = "tests/data/rat";
if (! exist (outdir, "dir"))
  mkdir (outdir);
endif

FCOCT = [62.5 125 250 500 1000 2000 4000 8000 16000];
FC2OCT = [176.8 707.1 2828.4];
FCTHIRD = [40 50 62.5 80 100 125 160 200 250 315 400 500 630 800 1000 1260 1600 2000 2500 ...
           3160 4000 5000 6300 8000 10000];

## Butterworth band-pass designs of every band: rows
##   fs bandwidth-code fc n b(1..7) a(1..7)
## for the prototype orders n = 3 (sixth-order band-pass) and n = 2 (fourth order, its
## coefficients followed by two zeros), bands above the Nyquist limit included (the test picks).
tab = [];
cases = {48000, 0, FCOCT, 1; 44100, 0, FCOCT, 1; 48000, 3, FCTHIRD, 1/3; 48000, 1, FC2OCT, 2};
for c = 1:rows (cases)
  [fs, code, fcs, frac] = cases{c, :};
  step = 2 ^ (frac / 2);
  for fc = fcs
    if (fc * step >= fs / 2)
      continue;
    endif
    for n = [3 2]
      [b, a] = butter (n, [fc / step, fc * step] / (fs / 2));
      b(end+1:7) = 0;
      a(end+1:7) = 0;
      tab(end+1, :) = [fs, code, fc, n, b, a];
    endfor
  endfor
endfor
fid = fopen (fullfile (outdir, "computefilt_butter.txt"), "w");
for k = 1:size (tab, 1)
  fprintf (fid, "%.17g ", tab(k, :)); fprintf (fid, "\n");
endfor
fclose (fid);

## Strength reference energies of a synthetic loudspeaker response at 48 kHz: silence up to
## sample 480, a unit peak at sample 481, then noise from a small linear congruential generator
## (x <- mod(75 x + 74, 65537), x0 = 1, value x / 65537 - 0.5) decaying with a 50 ms time
## constant; 24000 samples. The start of the direct sound is sample 481.
fs = 48000;
N = 24000;
first = 481;
r = zeros (N, 1);
r(first) = 1;
x = 1;
for m = 1:(N - first)
  x = mod (75 * x + 74, 65537);
  r(first + m) = (x / 65537 - 0.5) * exp (-m / (0.05 * fs));
endfor

## Rows: win temperature srdist(given) Eref(1..9) for the octave bands 62.5 Hz ... 16 kHz.
cases = [0 20 5; 1 20 0; 2 0 10; 1 30 0; 2 20 0];
out = [];
for c = 1:rows (cases)
  win = cases(c, 1); temp = cases(c, 2); srdist = cases(c, 3);
  if (srdist == 0)
    C = 343.4 + 0.6 * (temp - 20);
    srdist = (first - 1) * C / fs;
  endif
  if (win == 0)
    rwin = r;
  else
    WINLEN = [0.05 0.005];
    Nw = round (fs * WINLEN(win));
    if (win == 1)
      w = ones (Nw + 1, 1);
    else
      w = 0.54 - 0.46 * cos (pi * (Nw:2*Nw)' / Nw);
    endif
    rwin = [r(first:first+Nw) .* w; zeros(round (fs * 0.1), 1)];
  endif
  rwin = rwin * (srdist / 10);
  E = zeros (1, numel (FCOCT));
  for k = 1:numel (FCOCT)
    [b, a] = butter (3, [FCOCT(k) / sqrt(2), FCOCT(k) * sqrt(2)] / (fs / 2));
    E(k) = sum (filter (b, a, rwin) .^ 2);
  endfor
  out(end+1, :) = [cases(c, :), E];
endfor
fid = fopen (fullfile (outdir, "strength_eref.txt"), "w");
for k = 1:size (out, 1)
  fprintf (fid, "%.17g ", out(k, :)); fprintf (fid, "\n");
endfor
fclose (fid);
