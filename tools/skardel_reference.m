## Reference values for the tests of the shared library Skardel (tests/skardel/).
##
## Run once from the repository root with Debian's Octave and its signal package:
##   octave-cli tools/skardel_reference.m
## It writes to tests/data/skardel/:
##   desoctfb_48000.txt      the octave-band filters at 48 kHz, designed here with the signal
##                           package's butter (one line per band: 7 numerator coefficients,
##                           then 7 denominator coefficients, %.17g)
##   decay_cases.txt         decay-curve results of a second implementation of the library's
##                           decay analysis, one line per case (see decay_case below)
##   rap_<case>.txt          whole result tables of a second implementation of the library's
##                           parameter computation, in the library's file format
## The test signals are exponentially decaying noise from a small linear congruential
## generator that the C++ tests reproduce exactly (tests/skardel/SyntheticResponse.h).

pkg load signal
1;

outdir = "tests/data/skardel";
if (! exist (outdir, "dir"))
  mkdir (outdir);
endif

## ---- test signals ---------------------------------------------------------------------------

## Uniform noise in [-0.5, 0.5): s <- (69069 s + 1) mod 2^32, value s / 2^32 - 0.5.
function x = lcg_noise (n, seed)
  x = zeros (n, 1);
  s = seed;
  for k = 1:n
    s = mod (69069 * s + 1, 4294967296);
    x(k) = s / 4294967296 - 0.5;
  endfor
endfunction

## n samples: zeros up to sample `delay` (0-based), then noise under a decay of 60 dB in T
## seconds, plus a noise floor of amplitude `floorlevel` everywhere.
function h = synth_ir (fs, n, delay, T, floorlevel, seed)
  u = lcg_noise (n, seed);
  v = lcg_noise (n, seed + 7);
  k = (0:n-1)';
  t = (k - delay) / fs;
  env = 10 .^ (-3 * t / T);
  env(k < delay) = 0;
  h = u .* env + floorlevel * v;
endfunction

## ---- the library's kernels, written again from their description ----------------------------

function first = sk_findstart (r)
  r = r .^ 2;
  n = length (r);
  nw = round (n / 3);
  noisepeak = max (r(n-nw+1:n));
  if (noisepeak == 0)
    noisepeak = eps;
  endif
  threshold = noisepeak * (max (r) / noisepeak) ^ 0.25;
  first = min (find (r >= threshold));
  if (isempty (first))
    first = NaN;
  endif
endfunction

function [d, limit, rest, restt, etot] = sk_decay (r, fs, decopt, first, lfflag)
  K10L = 10 / log (10);
  PRE_LOC_INTERVAL = 0.02; MAX_PRE_LOC_INTERVAL = 0.05; PRE_NOISE_WINDOW = 0.1;
  PRE_NOISE_MARGIN = 10; INTERVAL_DENSITY = 1; ITERATIONS = 5; DECAY_MARGIN = 5;
  NOISE_WINDOW = 0.02; NOISE_MARGIN = 10; EVAL_RANGE = 10; RANGE_EXTENSION = 1;
  MAX_INTERVALS = 1000; STABLE = 2; INT_NOISE_MARGIN = 5;
  if (lfflag)
    PRE_LOC_INTERVAL = 0.05; INTERVAL_DENSITY = 0.25;
  endif
  d = NaN; limit = NaN; rest = NaN; restt = NaN; etot = NaN;
  r = r(:);
  len = length (r);
  if (decopt == 0)
    limit = len; rest = 0; restt = 0;
  else
    OKflag = 0;
    while (! OKflag && PRE_LOC_INTERVAL <= MAX_PRE_LOC_INTERVAL)
      interval_length = ceil (PRE_LOC_INTERVAL * fs);
      nr_of_intervals = fix (len / interval_length);
      if (nr_of_intervals < 1)
        return;
      endif
      eint = sum (reshape (r(1:interval_length*nr_of_intervals), interval_length, nr_of_intervals), 1);
      dec = K10L * log (eint);
      [maxdec, start0] = max (dec);
      dec = dec - maxdec;
      nstart = ceil (nr_of_intervals * (1 - PRE_NOISE_WINDOW));
      noise = K10L * (log (sum (eint(nstart:end))) - log (nr_of_intervals - nstart + 1)) - maxdec;
      if (noise + PRE_NOISE_MARGIN >= 0)
        return;
      endif
      stop = find (dec(start0:end) <= noise + PRE_NOISE_MARGIN, 1) + start0 - 1;
      if (isempty (stop))
        return;
      endif
      slope = (noise + PRE_NOISE_MARGIN) / ((stop - start0) * interval_length);
      crosspoint = fix (noise / slope) + start0 * interval_length;
      interval_length = ceil (-1 / (slope * INTERVAL_DENSITY));
      nr_of_intervals = fix (len / interval_length);
      if (nr_of_intervals < 1 || nr_of_intervals > MAX_INTERVALS || isnan (nr_of_intervals))
        PRE_LOC_INTERVAL = PRE_LOC_INTERVAL + 0.01;
      else
        OKflag = 1;
      endif
    endwhile
    if (! OKflag || nr_of_intervals < 3)
      return;
    endif
    eint = sum (reshape (r(1:interval_length*nr_of_intervals), interval_length, nr_of_intervals), 1)';
    dec = K10L * log (eint);
    [maxdec, start0] = max (dec);
    dec = dec - maxdec;
    interceptlog = zeros (ITERATIONS, 1); noiselog = interceptlog; slopelog = interceptlog;
    nstart0 = ceil (nr_of_intervals * (1 - NOISE_WINDOW));
    for i = 1:ITERATIONS
      nstart = fix ((crosspoint - DECAY_MARGIN / slope) / interval_length);
      nstart = min (nstart, nstart0);
      nstart = max (start0, nstart);
      noise = K10L * (log (sum (eint(nstart:nr_of_intervals))) - log (nr_of_intervals - nstart + 1)) - maxdec;
      stop = fix ((crosspoint + NOISE_MARGIN / slope) / interval_length);
      start = fix ((crosspoint + (NOISE_MARGIN + EVAL_RANGE) / slope) / interval_length);
      if (i == 1)
        start = fix (start - RANGE_EXTENSION * (stop - start));
      endif
      start = max (start, start0);
      start = min (start, nr_of_intervals - 2);
      stop = min (stop, nr_of_intervals);
      stop = max (stop, start + 2);
      inti = (start:stop)';
      subdec = dec(start:stop);
      N = stop - start + 1;
      xmean = (start + stop) / 2;
      ymean = sum (subdec) / N;
      slope = (sum (subdec .* inti) - N * xmean * ymean) / (sum (inti .^ 2) - N * xmean ^ 2);
      intercept = ymean - slope * xmean;
      slope = slope / interval_length;
      crosspoint = min (fix ((noise - intercept) / slope), len);
      interceptlog(i) = intercept; noiselog(i) = noise; slopelog(i) = slope;
    endfor
    stabin = ITERATIONS - STABLE:ITERATIONS;
    limit = round (sum ((noiselog(stabin) - interceptlog(stabin) + INT_NOISE_MARGIN) ./ slopelog(stabin)) / (STABLE + 1));
    if (! (limit >= 1))
      limit = NaN; return;
    endif
    limit = min (limit, len);
    if (decopt == 1)
      rest = 0; restt = 0;
    else
      noise = mean (noiselog(stabin));
      slope = mean (slopelog(stabin));
      offset = maxdec + slope * interval_length / 2;
      N = 10 ^ ((noise + INT_NOISE_MARGIN + offset) / 10);
      B = 10 ^ ((intercept + offset) / 10);
      A = log (N / B) / limit;
      Ai = -1 / A;
      rest = B * Ai * exp (A * (limit + 1)) / interval_length;
      restt = rest * (limit + 1 + Ai) / fs;
      rest = max (rest, eps);
      restt = max (restt, eps);
    endif
  endif
  if (! (limit >= first))
    d = NaN; limit = NaN; rest = NaN; restt = NaN; etot = NaN;
    return;
  endif
  d = flipud (cumsum (flipud (r(first:limit)))) + rest;
  etot = d(1);
  d = K10L * log (d) - K10L * log (etot);
endfunction

function base = sk_fallfind (dec, c)
  base = 1; m = length (dec);
  while (m > 1)
    half = floor (m / 2);
    if (c <= dec(base + half))
      base = base + half; m = m - half;
    else
      m = half;
    endif
  endwhile
endfunction

function base = sk_risefind (dec, c)
  base = 1; m = length (dec);
  while (m > 1)
    half = floor (m / 2);
    if (c >= dec(base + half))
      base = base + half; m = m - half;
    else
      m = half;
    endif
  endwhile
endfunction

function T = sk_dectime (dec, fs, from, to)
  n = length (from);
  T = NaN * ones (n, 1);
  for i = 1:n
    if (! isinf (to(i)) && to(i) >= from(i))
      continue;
    endif
    start = sk_fallfind (dec, from(i));
    lower = to(i);
    if (isinf (lower))
      lower = max (dec(end), -35);
    elseif (lower < dec(end))
      lower = dec(end);
    endif
    stop = min (sk_fallfind (dec, lower) + 1, length (dec));
    if (stop < start)
      continue;
    endif
    N = stop - start + 1;
    temp = (start-1:stop-1)';
    xmean = (temp(1) + temp(end)) / 2;
    deci = dec(start:stop);
    ymean = mean (deci);
    a = fs * (sum (deci .* temp) - N * xmean * ymean) / (sum (temp .^ 2) - N * xmean ^ 2);
    T(i) = -60 / a;
  endfor
endfunction

## The filters come from the signal package's butter, not from the library's design.
function [b, a] = sk_desoctfb (fs, fc, frac, fb_order)
  n = length (fc);
  fb_order = fb_order + rem (fb_order, 2);
  b = NaN * ones (n, fb_order + 1); a = b;
  step = 2 ^ (frac / 2);
  wl = 2 * fc / step / fs; wh = 2 * fc * step / fs;
  for i = 1:n
    if (fc(i) != 0)
      [b(i,:), a(i,:)] = butter (fb_order / 2, [wl(i) wh(i)]);
      if (any (abs (roots (a(i,:))) >= 1))
        b(i,:) = NaN; a(i,:) = NaN;
      endif
    else
      b(i,:) = [1 zeros(1, fb_order)]; a(i,:) = b(i,:);
    endif
  endfor
endfunction

function E = band_energy (b, a, x)
  E = sum (filter (b, a, x) .^ 2);
endfunction

function sk_racpar (r, fs, option, deccomp, temp, rtlimits, irname, outfile)
  lateral = option == 2; iacc = option == 3 || option == 4; stage = option == 5;
  rtuser = ! isempty (rtlimits);
  ZEROP = 0.1; FRAC = 1; FB_ORDER = 6;
  FC = [62.5 125 250 500 1000 2000 4000 8000 16000];
  FC = FC(FC < (fs / 2) / 2 ^ (FRAC / 2));
  nb = length (FC);
  [b, a] = sk_desoctfb (fs, FC, FRAC, FB_ORDER);
  zeropi = round (ZEROP * fs);
  labels = {"r(m)", "F(Hz)", "SNR(dB)", "E10(s)", "T30(s)"};
  if (rtuser)
    labels{end+1} = "Tu(s)";
  endif
  labels = [labels, {"Tc(ms)", "C80(dB)", "D50(%)", "G(dB)"}];
  first = sk_findstart (r(:,1));
  if (isnan (first))
    error ("Could not detect start of impulse response.");
  endif
  init = NaN * FC;
  rest = init; restt = init; Etot = init; E10 = init; T30 = init; Tu = init; Tc = init;
  Eearlys = init; Eearlym = init; Elatem = init; Edir = init;
  Eearlylateralm = init; Elatelateralm = init; restl = init; IACC = init;
  Edirst = init; Eearlyst = init; DR = init;
  if (lateral || iacc)
    DR = [init; init];
  endif
  Nw = round (0.005 * fs);
  C = 343.4 + 0.6 * (temp - 20);
  srdist = C * (first - 1) / fs;
  w = 0.54 - 0.46 * cos (pi * (Nw:2*Nw) / Nw);
  rdir = [(srdist / 10) * r(first:first+Nw, 1) .* w'; zeros(zeropi, 1)];
  etsi = round (0.05 * fs); etmi = round (0.08 * fs);
  rearlys = [r(first:first+etsi, 1); zeros(zeropi, 1)];
  rearlym = [r(first:first+etmi, 1); zeros(zeropi, 1)];
  if (lateral)
    labels = [labels, {"LF", "LG(dB)"}];
    rearlyl = [r(first+round(0.005*fs):first+etmi, 2); zeros(zeropi, 1)];
  endif
  if (iacc)
    labels{end+1} = "IACC";
  endif
  if (stage)
    labels{end+1} = "ST1(dB)";
    rdirst = [r(first:first+round(0.01*fs), 1); zeros(zeropi, 1)];
    rearlyst = [r(first+round(0.02*fs):first+round(0.1*fs), 1); zeros(zeropi, 1)];
  endif
  ## speech index preparation
  FM = [0.63 0.8 1 1.25 1.6 2 2.5 3.15 4 5 6.3 8 10 12.5];
  WSTI = [0.13 0.14 0.11 0.12 0.19 0.17 0.14];
  sti = FC(1) <= 125 && FC(end) >= 8000;
  if (sti)
    fcSTIi = find (FC <= 125, 1, "last"):find (FC >= 8000, 1);
    N_fft = 2 ^ nextpow2 (max (rows (r), fs / 1));
    DFM = fs / N_fft;
    f = 0:DFM:FM(end) + DFM;
    FMin = zeros (1, 14);
    for i = 1:14
      FMin(i) = sk_risefind (f, FM(i));
    endfor
    MTF = NaN * ones (7, 14);
  endif
  if (rtuser)
    from = [0 -5 rtlimits(1)]; to = [-10 -Inf rtlimits(2)];
  else
    from = [0 -5]; to = [-10 -Inf];
  endif
  for band = 1:nb
    rf = filter (b(band,:), a(band,:), r) .^ 2;
    lfflag = FC(band) < 125;
    [curve, limit, rest(band), restt(band), Etot(band)] = sk_decay (rf(:,1), fs, deccomp, first, lfflag);
    if (isnan (limit))
      continue;
    endif
    DR(1,band) = curve(end);
    T = sk_dectime (curve, fs, from, to);
    E10(band) = T(1); T30(band) = T(2);
    if (rtuser)
      Tu(band) = T(3);
    endif
    e = rf(first:limit, 1);
    Tc(band) = (0:limit-first) * e;
    if (sti && any (band == fcSTIi))
      mm = fft (e, N_fft);
      f1 = f(FMin); f2 = f(FMin + 1);
      m1 = abs (mm(FMin)).'; m2 = abs (mm(FMin + 1)).';
      MTF(band - fcSTIi(1) + 1, :) = ((m2 - m1) .* (FM - f1) ./ (f2 - f1) + m1) / abs (mm(1));
    endif
    Edir(band) = band_energy (b(band,:), a(band,:), rdir);
    Eearlys(band) = band_energy (b(band,:), a(band,:), rearlys);
    Eearlym(band) = band_energy (b(band,:), a(band,:), rearlym);
    Elatem(band) = band_energy (b(band,:), a(band,:), [r(first+etmi+1:limit, 1); zeros(zeropi, 1)]);
    if (lateral)
      [curvel, limitl, restl(band)] = sk_decay (rf(:,2), fs, deccomp, first, lfflag);
      if (! isnan (limitl))
        DR(2,band) = curvel(end);
        Eearlylateralm(band) = band_energy (b(band,:), a(band,:), rearlyl);
        Elatelateralm(band) = band_energy (b(band,:), a(band,:), [r(first+etmi+1:limitl, 2); zeros(zeropi, 1)]);
      endif
    endif
    if (stage)
      Edirst(band) = band_energy (b(band,:), a(band,:), rdirst);
      Eearlyst(band) = band_energy (b(band,:), a(band,:), rearlyst);
    endif
  endfor
  DR = -DR;
  Tc = 1000 * (Tc / fs + restt) ./ Etot;
  C80 = 10 * log10 (Eearlym ./ (Elatem + rest));
  D50 = 100 * Eearlys ./ Etot;
  Gref = 10 * log10 (Edir);
  G = 10 * log10 (Etot) - Gref;
  values = {srdist, round(FC), DR, E10, T30};
  if (rtuser)
    values{end+1} = Tu;
  endif
  values = [values, {Tc, C80, D50, G}];
  if (lateral)
    LF = Eearlylateralm ./ Eearlym;
    LG = 10 * log10 (Elatelateralm + restl) - Gref;
    values = [values, {LF, LG}];
  endif
  if (iacc)
    values{end+1} = IACC;
  endif
  if (stage)
    ST1 = 10 * log10 (Eearlyst ./ Edirst);
    values{end+1} = ST1;
  endif
  if (sti)
    SNRapp = -10 * log10 (1 ./ MTF - 1);
    SNRapp(MTF >= 1) = 15;
    clip = find (abs (SNRapp) > 15);
    SNRapp(clip) = sign (SNRapp(clip)) * 15;
    SNR = sum (SNRapp, 2) / 14;
    labels{end+1} = "STI";
    values{end+1} = (WSTI * SNR + 15) / 30;
  endif
  sk_par2txt ([labels; values], irname, outfile);
endfunction

function sk_par2txt (pars, irname, filename)
  fid = fopen (filename, "wt");
  fprintf (fid, "%s\n", irname);
  fprintf (fid, "%s", pars{1,2});
  fprintf (fid, "\t%i", round (pars{2,2}));
  fprintf (fid, "\n");
  for j = 3:columns (pars)
    fprintf (fid, "%s", pars{1,j});
    v = pars{2,j};
    for l = 1:rows (v)
      for k = 1:columns (v)
        if (isfinite (v(l,k)))
          fprintf (fid, "\t%.2f", v(l,k));
        else
          fprintf (fid, "\t");
        endif
      endfor
      fprintf (fid, "\n");
    endfor
  endfor
  fprintf (fid, "%s", pars{1,1});
  if (isfinite (pars{2,1}))
    fprintf (fid, "\t%.2f", pars{2,1});
  else
    fprintf (fid, "\t");
  endif
  fprintf (fid, "\n");
  fclose (fid);
endfunction

## ---- filters ----------------------------------------------------------------------------------

FC = [62.5 125 250 500 1000 2000 4000 8000 16000];
[b, a] = sk_desoctfb (48000, FC, 1, 6);
fid = fopen ([outdir "/desoctfb_48000.txt"], "w");
fprintf (fid, "# octave bands 62.5 Hz .. 16 kHz at 48 kHz, order 6: b(1..7) a(1..7) per line\n");
for i = 1:rows (b)
  fprintf (fid, "%.17g ", b(i,:), a(i,:)); fprintf (fid, "\n");
endfor
fclose (fid);

## ---- decay cases ------------------------------------------------------------------------------

## One line per case: id decopt lfflag first limit rest restt etot numel(d) d(end) d(mid),
## mid = floor(numel(d)/2).
fid = fopen ([outdir "/decay_cases.txt"], "w");
fprintf (fid, "# id decopt lfflag first limit rest restt etot numel(d) d(end) d(mid)\n");
function decay_case (fid, id, r, fs, decopt, first, lfflag)
  [d, limit, rest, restt, etot] = sk_decay (r, fs, decopt, first, lfflag);
  mid = max (floor (numel (d) / 2), 1);
  fprintf (fid, "%d %d %d %d %.17g %.17g %.17g %.17g %d %.17g %.17g\n", id, decopt, lfflag, first, ...
           limit, rest, restt, etot, numel (d), d(end), d(mid));
endfunction

## 1-3: the worked example, r(k) = 10^(-12 (k-1)/fs) + 1e-6, fs 10 kHz, 20000 samples.
fs = 10000; k = (1:20000)';
r = 10 .^ (-12 * (k - 1) / fs) + 1e-6;
for decopt = 0:2
  decay_case (fid, 1 + decopt, r, fs, decopt, 1, 0);
endfor
## 4-7: the 1 kHz and 250 Hz octave bands of a decay of T = 1 s at 48 kHz (2 s, delay 1000).
## (Not the 62.5 Hz band: filtering there in double precision is exact to about 1e-3 only,
## so its truncation point depends on rounding.)
fs = 48000;
h = synth_ir (fs, 96000, 1000, 1.0, 1e-4, 12345);
first = sk_findstart (h);
[bb, aa] = sk_desoctfb (fs, [250 1000], 1, 6);
r1k = filter (bb(2,:), aa(2,:), h) .^ 2;
r250 = filter (bb(1,:), aa(1,:), h) .^ 2;
decay_case (fid, 4, r1k, fs, 1, first, 0);
decay_case (fid, 5, r1k, fs, 2, first, 0);
decay_case (fid, 6, r250, fs, 2, first, 1);
decay_case (fid, 7, r1k, fs, 2, first, 1);
fclose (fid);
printf ("findstart of the 48 kHz decay: %d\n", first);

## ---- whole tables -----------------------------------------------------------------------------

## exp48: T = 1 s at 48 kHz, 2 s, start at sample 1001; option 1, deccomp 2, user range -5..-25.
h = synth_ir (48000, 96000, 1000, 1.0, 1e-4, 12345);
sk_racpar ([h h], 48000, 1, 2, 20, [-5; -25], "exp48", [outdir "/rap_exp48.txt"]);
## pair44: 44.1 kHz, omni T = 0.8 s and figure-of-eight T = 0.6 s; option 2, deccomp 1, 25 C.
h1 = synth_ir (44100, 70000, 500, 0.8, 1e-4, 777);
h2 = 0.5 * synth_ir (44100, 70000, 500, 0.6, 1e-4, 4242);
sk_racpar ([h1 h2], 44100, 2, 1, 25, [], "pair44", [outdir "/rap_pair44.txt"]);
## stage48: T = 1.5 s at 48 kHz, option 5, deccomp 0.
h = synth_ir (48000, 120000, 2000, 1.5, 1e-4, 99);
sk_racpar ([h h], 48000, 5, 0, 20, [], "stage48", [outdir "/rap_stage48.txt"]);
## iacc22: 22.05 kHz (no 8 kHz band, no speech index), option 3, deccomp 2.
h = synth_ir (22050, 40000, 300, 0.5, 1e-4, 2024);
sk_racpar ([h h], 22050, 3, 2, 20, [], "iacc22", [outdir "/rap_iacc22.txt"]);
