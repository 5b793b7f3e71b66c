% Reference values for the tests of the matrix runtime's polynomials, linear algebra,
% state-space conversions and special functions (tests/mlib/PolyTest.cpp, LinAlgTest.cpp,
% StateSpaceTest.cpp, SpecialTest.cpp). Run once with Debian's Octave and octave-signal:
%   octave-cli tools/mlib_linalg_refs.m > /tmp/refs.txt
% and paste the printed C++ initialisers into the tests. The tests never run Octave.
pkg load signal
format long

function s = num(x)
  % One double as C++ text, exact to the last bit.
  if isnan(x)
    s = 'NaN';
  elseif isinf(x)
    if x > 0, s = 'Inf'; else, s = '-Inf'; end
  else
    s = sprintf('%.17g', x);
  end
end

function s = cnum(z)
  s = sprintf('{%s, %s}', num(real(z)), num(imag(z)));
end

function s = row(v)
  % A real vector as {a, b, c}.
  v = v(:).';
  parts = arrayfun(@num, v, 'UniformOutput', false);
  s = ['{' strjoin(parts, ', ') '}'];
end

function s = crow(v)
  % A complex vector as {{re, im}, ...}.
  v = v(:).';
  parts = arrayfun(@cnum, v, 'UniformOutput', false);
  s = ['{' strjoin(parts, ', ') '}'];
end

function s = mat(a)
  % A real matrix by rows as {{...}, {...}}.
  parts = {};
  for r = 1:rows(a)
    parts{end+1} = row(a(r, :));
  end
  s = ['{' strjoin(parts, ', ') '}'];
end

% ---- roots (order is the solver's: the tests match roots as sets) ----------------------------
printf('// roots: {coefficients, expected roots}\n');
[~, abp] = butter(4, [0.1 0.2]);
cases = {[1 -6 11 -6], [1 0 1], [0 0 1 -3 2 0 0], [1 2 3 4 5], [2 -3], [1 0 0], ...
         [1 -10 35 -50 24], poly(1:8), [1 -1e6 1], abp, [1 0 0 0 0 0 -1], poly([1e-8 1e-4 1 1e4 1e8])};
for c = 1:numel(cases)
  p = cases{c};
  printf('{%s, %s},\n', row(p), crow(roots(p)));
end
printf('// roots with complex coefficients\n');
pc = [1, -1-2i, 3+1i, -2i];
printf('{%s, %s},\n', crow(pc), crow(roots(pc)));

% ---- poly ---------------------------------------------------------------------------------------
printf('// poly of roots: {roots, coefficients}\n');
printf('%s -> %s\n', row([1 2 3]), row(poly([1 2 3])));
printf('%s -> %s\n', crow([1+2i 1-2i 3]), row(poly([1+2i 1-2i 3])));
printf('%s -> %s\n', crow([1i 2]), crow(poly([1i 2])));
printf('// poly of matrices: {matrix by rows, coefficients}\n');
A1 = [1 2; 3 4];
A2 = [2 -1 0; 1 3 4; 0.5 -2 1];
A3 = [0 1 0 0; 0 0 1 0; 0 0 0 1; -24 50 -35 10];
printf('%s -> %s\n', mat(A1), row(poly(A1)));
printf('%s -> %s\n', mat(A2), row(poly(A2)));
printf('%s -> %s\n', mat(A3), row(poly(A3)));

% ---- polyval ------------------------------------------------------------------------------------
printf('// polyval\n');
P = [3 -2 1 5];
X = [0 1 -2.5; 4 1e3 -1e-3];
printf('real: %s\n', mat(polyval(P, X)));
printf('complex x: %s\n', crow(polyval(P, [1+2i, -0.5i])));
printf('complex p: %s\n', crow(polyval([1i 2 -3], [2 -1])));

% ---- eig ----------------------------------------------------------------------------------------
printf('// eig\n');
S = [4 1 -2 2; 1 2 0 1; -2 0 3 -2; 2 1 -2 -1];
printf('symmetric %s -> %s\n', mat(S), row(eig(S)));
G = [1 2 3 4; -2 1 0 5; 3 -1 2 0; 0 4 -3 1];
printf('general %s -> %s\n', mat(G), crow(eig(G)));
B = [1 1e6 0; 1e-6 2 1e6; 0 1e-6 3];
printf('badly scaled %s -> %s\n', mat(B), crow(eig(B)));
H = [2 1-1i; 1+1i 3];
printf('hermitian -> %s\n', row(eig(H)));
C = [1+1i 2; -1 3i];
printf('complex -> %s\n', crow(eig(C)));

% ---- inv ----------------------------------------------------------------------------------------
printf('// inv\n');
I3 = [4 -2 1; 3 6 -4; 2 1 8];
printf('%s -> %s\n', mat(I3), mat(inv(I3)));
IC = [1+1i 2; 3 4-2i];
printf('complex -> %s\n', crow(inv(IC)));   % by columns

% ---- mldivide: singular and non-square systems (least squares, least norm) ----------------------
printf('// mldivide\n');
printf('[1 1] \\ 2 -> %s\n', row([1 1] \ 2));
printf('[1 2; 2 4] \\ [1; 2] -> %s\n', row([1 2; 2 4] \ [1; 2]));
printf('[1 1; 1 1] \\ [1 2; 3 4] -> %s\n', mat([1 1; 1 1] \ [1 2; 3 4]));
printf('[2 1; 1 3; 1 1] \\ [1; 2; 3] -> %s\n', row([2 1; 1 3; 1 1] \ [1; 2; 3]));
printf('[1 2; 3 6+1e-15] \\ [1; 2] -> %s\n', row([1 2; 3 6+1e-15] \ [1; 2]));

% ---- transfer functions evaluated on the imaginary axis -----------------------------------------
w = [0 0.3 1 2.5 10];
printf('// w = %s\n', row(w));
printf('// tf responses: {num, den, H(jw)}\n');
tfs = {{[2 -1 4], [1 3 2 5]}, {[0 0 1 2], [2 4 6]}, {3, [1 0.5]}, {[1 2 3], [4 5 6]}};
for c = 1:numel(tfs)
  nm = tfs{c}{1}; dn = tfs{c}{2};
  h = polyval(nm, 1i * w) ./ polyval(dn, 1i * w);
  printf('{%s, %s, %s},\n', row(nm), row(dn), crow(h));
end

printf('// zpk responses: {z, p, k, H(jw)}\n');
n = 5;
bp = exp(1i * (pi * (1:2:n-1) / (2 * n) + pi / 2));
bp = [bp; conj(bp)](:);
bp(end+1) = -1;
zpks = {{[], bp, 1}, ...
        {[-1; 2; 1+2i; 1-2i], [-1+1i; -1-1i; -3; -0.5; -2+5i; -2-5i], 2.5}, ...
        {[Inf; -4], [-1; -2], -3}, ...
        {[1i; -1i], [-1+2i; -1-2i], 1}, ...
        {-2, [-1+1i; -1-1i], 4}, ...
        {[3; -3], [-1; -2; -3], 1}, ...
        {[], [], 5}};
for c = 1:numel(zpks)
  z = zpks{c}{1}; p = zpks{c}{2}; k = zpks{c}{3};
  zf = z(isfinite(z));
  h = k * ones(size(w));
  for q = 1:numel(zf), h = h .* (1i * w - zf(q)); end
  for q = 1:numel(p), h = h ./ (1i * w - p(q)); end
  printf('{%s, %s, %s, %s},\n', crow(z), crow(p), num(k), crow(h));
end

% ---- ss2zp --------------------------------------------------------------------------------------
printf('// ss2zp: {a, b, c, d} -> z, p, k\n');
a = [-1 2 0; -3 -2 1; 0 1 -4];
[z, p, k] = ss2zp(a, [1; 0; 2], [0 1 1], 0);
printf('d=0: z %s p %s k %s\n', crow(z), crow(p), num(k));
[z, p, k] = ss2zp(a, [1; 0; 2], [0 1 1], 0.5);
printf('d=0.5: z %s p %s k %s\n', crow(z), crow(p), num(k));
[z, p, k] = ss2zp([0 1 0; 0 0 1; -6 -11 -6], [0; 0; 1], [1 0 0], 0);
printf('relative degree 3: z %s p %s k %s\n', crow(z), crow(p), num(k));
% Two outputs, input 2: Octave gives one cell per output and input.
[z, p, k] = ss2zp(a, [1 0; 0 1; 2 1], [0 1 1; 1 0 0], [0 0; 0 1], 2);
printf('mimo out 1: z %s k %s\n', crow(z{1, 2}), num(k(1, 2)));
printf('mimo out 2: z %s k %s\n', crow(z{2, 2}), num(k(2, 2)));

% A system of relative degree 3 up to rounding: the 26th of a series of random systems whose
% c is projected off b, a b, ... in floating point (so c b and c a b are rounding noise).
randn("seed", 1);
for t = 1:26
  n = 1 + mod(t, 8);
  a = randn(n); b = randn(n, 1); c = randn(1, n);
  r = mod(t, 4);
  if r == 0
    d = randn();
  else
    d = 0;
    K = b;
    for q = 2:min(r, n)
      K = [K a^(q-1)*b];
    end
    if size(K, 2) < n
      c = c - (c*K)/(K'*K)*K';
    end
  end
end
[z, p, k] = ss2zp(a, b, c, d);
printf('rounding-level relative degree: a (by columns) %s b %s c %s; Octave: z %s k %s\n', ...
       row(a), row(b), row(c), crow(z), num(k));

% ---- besseli ------------------------------------------------------------------------------------
printf('// besseli: {nu, x, value}\n');
nus = [0 1 2.5 7 -0.5 -1.5 30];
xs = [0 1e-5 0.3 1 4.5 12 29.9 30.1 45 120 700];
for nu = nus
  for x = xs
    printf('{%s, %s, %s},\n', num(nu), num(x), num(besseli(nu, x)));
  end
end
printf('// besseli, negative x: {nu, x, re, im}\n');
for c = {{0, -2.5}, {1, -2.5}, {2.5, -1}, {-0.5, -3}}
  nu = c{1}{1}; x = c{1}{2};
  v = besseli(nu, x);
  printf('{%s, %s, %s, %s},\n', num(nu), num(x), num(real(v)), num(imag(v)));
end

% ---- rat ----------------------------------------------------------------------------------------
printf('// rat, default tolerance (1e-6 * norm(x, 1) over the whole matrix)\n');
xr = [0.5 pi -0.75 0 1/3 Inf -Inf 0.1 sqrt(2) -2.675];
[nr, dr] = rat(xr);
printf('x %s\nn %s\nd %s\n', row(xr), row(nr), row(dr));
printf('// rat of single values, default tolerance: {x, n, d}\n');
for x = [1e-9, 123.456, 1e10/3, -0.1, 2/7]
  [nn, dd] = rat(x);
  printf('{%s, %s, %s},\n', num(x), num(nn), num(dd));
end
printf('// rat with a tolerance: {x, tol, n, d}\n');
for c = {{147/160, 1e-12}, {44100/48000, 1e-12}, {48000/44100, 1e-12}, {pi, 1e-12}, {0.3333, 1e-2}, {-sqrt(2), 1e-8}}
  [nn, dd] = rat(c{1}{1}, c{1}{2});
  printf('{%s, %s, %s, %s},\n', num(c{1}{1}), num(c{1}{2}), num(nn), num(dd));
end

% ---- sinc ---------------------------------------------------------------------------------------
printf('// sinc\n');
xs = [0 0.5 1 -1.5 1e-10 2.25 -7.3];
printf('x %s\ny %s\n', row(xs), row(sinc(xs)));
printf('complex %s\n', cnum(sinc(0.5 + 0.5i)));
