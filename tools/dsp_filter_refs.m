## Reference values for the filter design, band filtering, envelope, resampling and special
## functions of the signal-processing library (tests/dsp/).
##
## Run once from the repository root with Debian's Octave and its signal package:
##   octave-cli tools/dsp_filter_refs.m
## It writes tests/data/dsp/filter_octave_refs.txt: one named vector per line, "name: v1 v2 ..."
## (%.17g), with "name.im: ..." after it for complex values. The transfer-function forms of the
## prototype transforms come from scipy instead (tools/dsp_transform_refs.py).

pkg load signal
outdir = "tests/data/dsp";
if (! exist (outdir, "dir"))
  mkdir (outdir);
endif
fid = fopen ([outdir "/filter_octave_refs.txt"], "w");

function put (fid, name, v)
  v = v(:).';
  fprintf (fid, "%s:", name); fprintf (fid, " %.17g", real (v)); fprintf (fid, "\n");
  if (iscomplex (v))
    fprintf (fid, "%s.im:", name); fprintf (fid, " %.17g", imag (v)); fprintf (fid, "\n");
  endif
endfunction

function put_ba (fid, name, b, a)
  put (fid, [name ".b"], b);
  put (fid, [name ".a"], a);
endfunction

## ---- butter: digital and analog, every type -----------------------------------------------
[b, a] = butter (4, 0.5);                  put_ba (fid, "butter_lp4", b, a);
[b, a] = butter (2, [0.2 0.4]);            put_ba (fid, "butter_bp2", b, a);
[b, a] = butter (3, 0.3, "high");          put_ba (fid, "butter_hp3", b, a);
[b, a] = butter (2, [0.2 0.5], "stop");    put_ba (fid, "butter_bs2", b, a);
[b, a] = butter (5, 0.1);                  put_ba (fid, "butter_lp5", b, a);
[b, a] = butter (3, [0.1 0.3]);            put_ba (fid, "butter_bp3", b, a);
[b, a] = butter (3, 0.05, "high");         put_ba (fid, "butter_hp3_low", b, a);
[b, a] = butter (3, 2, "s");               put_ba (fid, "butter_lp3_s", b, a);
[b, a] = butter (2, 1.5, "high", "s");     put_ba (fid, "butter_hp2_s", b, a);
[b, a] = butter (2, [1 3], "s");           put_ba (fid, "butter_bp2_s", b, a);
[b, a] = butter (2, [1 3], "stop", "s");   put_ba (fid, "butter_bs2_s", b, a);
[z, p, k] = butter (4, 0.3);               put (fid, "butter_zpk_lp4.p", p); put (fid, "butter_zpk_lp4.k", k);
[z, p, k] = butter (2, [0.2 0.5], "stop"); put (fid, "butter_zpk_bs2.z", z);
put (fid, "butter_zpk_bs2.p", p); put (fid, "butter_zpk_bs2.k", k);

## ---- band-pass designs of the banks: the same filters through butter ------------------------
fs = 48000;
for fc = [100 1000 12500]
  step = 2 ^ ((1/3) / 2);
  [b, a] = butter (3, [2*fc/step/fs, 2*fc*step/fs]);
  put_ba (fid, sprintf ("band_third_%d", fc), b, a);
endfor
[b, a] = butter (1, [0.1 0.2]);            put_ba (fid, "butter_bp1", b, a);

## ---- band filters of time data ------------------------------------------------------------
rand ("seed", 11);
x = rand (64, 1) - 0.5;
put (fid, "signal64", x);
fs = 8000; step = sqrt (2);
[b, a] = butter (3, [2*1000/step/fs, 2*1000*step/fs]);
put (fid, "filterbp_1000.y", filter (b, a, x));
[b, a] = butter (2, 2*1000/48000);          put_ba (fid, "bslphp_lp4", b, a);
[b, a] = butter (3, 2*500/48000, "high");   put_ba (fid, "bslphp_hp6", b, a);
[b, a] = butter (2, 2*1000/48000*[2^(-1/2) 2^(1/2)], "stop"); put_ba (fid, "bslphp_bs4", b, a);

## ZeroPhaseFilter: 100 zeros each side, forward, time-reversed pass, trim, reverse.
[b, a] = butter (2, 0.3);                  put_ba (fid, "butter_lp2", b, a);
xp = [zeros(100, 1); x; zeros(100, 1)];
y = filter (b, a, xp);
y = filter (b, a, flipud (y));
y = flipud (y(101:end-100));
put (fid, "zerophase_both", y);
y = filter (b, a, flipud (xp));
y = flipud (y(101:end-100));
put (fid, "zerophase_backward", y);

## ---- analytic signal -------------------------------------------------------------------------
put (fid, "hilbert64.im", imag (hilbert (x)));

## ---- resample: Octave's polyphase resampler with our filter design ---------------------------
rand ("seed", 5);
xr = rand (57, 1) - 0.5;
put (fid, "resample_x", xr);
pq = [3 2; 1 4; 2 3; 5 1; 1 2];
for r = 1:rows (pq)
  p = pq(r, 1); q = pq(r, 2);
  L = 2 * 10 * max (p, q) + 1; fc = 0.5 / max (p, q);
  h = p * firls (L - 1, [0 2*fc 2*fc 1], [1 1 0 0])(:) .* kaiser (L, 5);
  put (fid, sprintf ("resample_%d_%d", p, q), resample (xr, p, q, h));
endfor
xm = rand (30, 2) - 0.5;
put (fid, "resample_matrix_x", xm);
L = 2 * 10 * 3 + 1; fc = 0.5 / 3;
h = 2 * firls (L - 1, [0 2*fc 2*fc 1], [1 1 0 0])(:) .* kaiser (L, 5);
put (fid, "resample_matrix_2_3", resample (xm, 2, 3, h));

## ---- firls: gaps, weights, sloped bands ------------------------------------------------------
put (fid, "firls_gap", firls (20, [0 0.3 0.4 1], [1 1 0 0]));
put (fid, "firls_weighted", firls (20, [0 0.4 0.4 1], [1 1 0 0], [1 10]));
put (fid, "firls_bandpass", firls (30, [0 0.2 0.2 0.6 0.6 1], [0 0 1 1 0 0]));
put (fid, "firls_slope", firls (24, [0 0.5 0.6 1], [0 1 1 0]));

## ---- exponential and sine integrals ----------------------------------------------------------
xe = [0.5, 1, 2, 3.5, 5, 10, -0.5, -2, -40, 1i, 5i, 8i, 10i, 30i, 2+3i, -3+1i, 0.1-0.2i, 4-4i];
put (fid, "expint_x", xe);
put (fid, "expint_y", expint (xe));
xs = [0.1, 1, 2, 5, 10, 20, 50, -3];
put (fid, "sinint_x", xs);
put (fid, "sinint_y", sinint (xs));

fclose (fid);
