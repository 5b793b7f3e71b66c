## Reference values for the signal functions of the matrix runtime (tests/mlib/FourierTest.cpp,
## FilterTest.cpp, InterpTest.cpp).
##
## Run once from the repository root with Debian's Octave and its signal package:
##   octave-cli tools/mlib_signal_refs.m
## It prints the small tables as C++ initialisers (pasted into the tests) and writes the larger
## fixtures to tests/data/mlib/ (plain text, one row of numbers per line, %.17g).

pkg load signal
outdir = "tests/data/mlib";
if (! exist (outdir, "dir"))
  mkdir (outdir);
endif

function emit (name, v)
  v = v(:).';
  printf ("// %s\n", name);
  printf ("const std::vector<double> %s_re = {", name);
  printf ("%.17g, ", real (v)); printf ("};\n");
  if (iscomplex (v))
    printf ("const std::vector<double> %s_im = {", name);
    printf ("%.17g, ", imag (v)); printf ("};\n");
  endif
endfunction

function write_table (file, m)
  fid = fopen (file, "w");
  for r = 1:rows (m)
    fprintf (fid, "%.17g ", m(r, :)); fprintf (fid, "\n");
  endfor
  fclose (fid);
endfunction

function write_lines (file, vs)
  fid = fopen (file, "w");
  for k = 1:numel (vs)
    fprintf (fid, "%.17g ", vs{k}); fprintf (fid, "\n");
  endfor
  fclose (fid);
endfunction

## ---- fft / ifft -------------------------------------------------------------------------------
emit ("fft_1to8", fft (1:8));
x5 = [1 2 3 4 5]';
emit ("fft_pad8", fft (x5, 8));
emit ("fft_cut3", fft (x5, 3));
xc = [1+2i; 3-1i; 0.5; -2i; 4];
emit ("fft_cplx_pad6", fft (xc, 6));
emit ("ifft_cplx", ifft (xc));
emit ("ifft_cplx_cut4", ifft (xc, 4));
emit ("ifft_real7", ifft ([1 2 3 4 5 6 7]));
A = [1 2 3; 4 5 6; 7 8 10; -1 0 2];
emit ("fft_matrix_pad5", fft (A, 5));          # 5 x 3, by columns
emit ("ifftreal_cplx", real (ifft (xc)));
emit ("ifftreal_cplx_pad7", real (ifft (xc, 7)));
emit ("ifftreal_cplx_cut3", real (ifft (xc, 3)));

## ---- filter -----------------------------------------------------------------------------------
[b, a] = butter (6, 0.2);
emit ("butter6_b", b);
emit ("butter6_a", a);
rand ("seed", 42);
x = rand (200, 2) - 0.5;
write_table ([outdir "/filter_butter6.txt"], [x, filter(b, a, x)]);
emit ("filter_long_b", filter ([1 2 3], [2 1], [1 0 0 0 0 1]));
emit ("filter_long_a", filter (0.5, [1 -0.2 0.3 0.1], [1 2 -1 0 3]));
emit ("filter_cplx_coef", filter ([1 1i], [1 -0.5i], [1 2 3 4]));
emit ("filter_cplx_data", filter ([1 1], [1 0.5], [1+1i, 2, 3i]));

## ---- upfirdn ----------------------------------------------------------------------------------
emit ("upfirdn_2_3", upfirdn ([1 2 3 4 5], [1 1], 2, 3));
emit ("upfirdn_matrix", upfirdn ([1 2 3 4 5; 6 7 8 9 10]', [1 2 3], 3, 2));   # 8 x 2
emit ("upfirdn_q5", upfirdn ([1 2 3], [1 2 3 4 5 6 7], 1, 5));
emit ("upfirdn_cplx", upfirdn ([1+2i 2 3], [1 2], 2, 1));
rand ("seed", 7);
xu = rand (50, 1) - 0.5;
hu = rand (13, 1) - 0.5;
yu = upfirdn (xu, hu, 3, 7);
write_lines ([outdir "/upfirdn_random.txt"], {xu, hu, yu});   # lines: x, h, y

## ---- unwrap -----------------------------------------------------------------------------------
emit ("unwrap_jumps", unwrap ([0 3 6.5 -1 20]));
emit ("unwrap_tol4", unwrap ([0 3 6.5 -1 20 16], 4));
emit ("unwrap_matrix", unwrap ([0 0.5; 3.5 -3; 7 2.9; 1 -0.2]));   # 4 x 2, by columns

## ---- spline / interp1 -------------------------------------------------------------------------
xs = [0 0.7 1.1 2.5 3 4.2 5.9];
ys = sin (xs) + 0.1 * xs .^ 2;
xi = [-0.5 0 0.3 1 2 2.9 4 5.9 6.5];
emit ("spline_nonuniform", spline (xs, ys, xi));
emit ("spline_cplx", spline (xs, ys + 1i * cos (xs), xi));
emit ("interp1_spline", interp1 (xs, ys, xi, "spline"));
emit ("interp1_linear", interp1 (xs, ys, xi));
emit ("interp1_matrix", interp1 ([1 2 3 4], [4 5 6 8; 7 8 10 0]', [1.5 3.25 0.5]));   # 3 x 2
