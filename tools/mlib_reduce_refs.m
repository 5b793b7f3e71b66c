% Reference values for the element-wise, shape and reduction tests of the matrix runtime
% (tests/mlib/ElementwiseTest.cpp, ShapeTest.cpp, ReduceTest.cpp).
% Run once with Debian's Octave:  octave-cli -q tools/mlib_reduce_refs.m
% and paste the printed rows into the tables of those tests. CI never runs this script.
1;

function s = num(v)
  % A double as C++ source text, NaN and Inf spelled as the runtime's constants.
  if isnan(v)
    s = "NaN";
  elseif isinf(v)
    if v > 0, s = "Inf"; else, s = "-Inf"; end
  else
    s = sprintf("%.17g", v);
  end
end

function s = vec(v)
  % A matrix's elements in column order as a C++ brace list.
  v = v(:).';
  parts = arrayfun(@num, v, "UniformOutput", false);
  s = ["{" strjoin(parts, ", ") "}"];
end

function row(varargin)
  printf("    {%s},\n", strjoin(varargin, ", "));
end

% ---- element-wise, real arguments --------------------------------------------------------------
printf("// ElementwiseTest: real scalar cases {name, x, expected}\n");
fns = {"round", "fix", "floor", "ceil", "sign", "abs"};
xs = [-2.5 -1.5 -0.5 0.5 1.5 2.5 -2.7 2.7 0.49999999999999994];
for f = fns
  for x = xs
    row(["\"" f{1} "\""], num(x), num(feval(f{1}, x)));
  end
end
fns = {"exp", "log", "log10", "log2", "sqrt", "sin", "cos", "tan", "atan", "asin", "acos", "sinh", "cosh", "tanh"};
xs = [0.3 0.9 2.5 10];
for f = fns
  for x = xs
    y = feval(f{1}, x);
    if isreal(y)
      row(["\"" f{1} "\""], num(x), num(y));
    end
  end
end
row("\"log\"", num(0), num(log(0)));
row("\"log10\"", num(0), num(log10(0)));
row("\"log10\"", num(1000), num(log10(1000)));
row("\"log2\"", num(1024), num(log2(1024)));
row("\"exp\"", num(-Inf), num(exp(-Inf)));
row("\"sign\"", num(NaN), num(sign(NaN)));
row("\"round\"", num(NaN), num(round(NaN)));

printf("// ElementwiseTest: real arguments outside the real domain {name, x, re, im}\n");
cases = {"sqrt", -4; "log", -1; "log", -0.5; "log10", -100; "log2", -8; "asin", 2; "asin", -2; "acos", 2; "acos", -2; "asin", 1.5};
for k = 1:rows(cases)
  y = feval(cases{k, 1}, cases{k, 2});
  row(["\"" cases{k, 1} "\""], num(cases{k, 2}), num(real(y)), num(imag(y)));
end

printf("// ElementwiseTest: complex arguments {name, re, im, re out, im out}\n");
zs = [3+4i, -1-1i, 0.5-2i];
fns = {"abs", "angle", "exp", "log", "log10", "log2", "sqrt", "sin", "cos", "tan", "atan", "sinh", "cosh", "tanh", "sign", "conj", "asin", "acos"};
for f = fns
  for z = zs
    y = feval(f{1}, z);
    row(["\"" f{1} "\""], num(real(z)), num(imag(z)), num(real(y)), num(imag(y)));
  end
end
z = 2.5-1.5i;
for f = {"round", "fix", "floor", "ceil"}
  y = feval(f{1}, z);
  row(["\"" f{1} "\""], num(real(z)), num(imag(z)), num(real(y)), num(imag(y)));
end

printf("// ElementwiseTest: remainders {x, y, rem, mod}\n");
pairs = [-1 3; 1 -3; 5 3; -5 3; 5 -3; -5 -3; 5.5 2; 5.5 -2; -5.5 2; 5 0; -5 0; 0.3 0.1; 1 0.1; -0.3 0.1; 7.5 2.5; 1e10+0.5 1; Inf 3; 3 Inf; NaN 3; 3 NaN; 2.7 1.1; -2.7 1.1];
for k = 1:rows(pairs)
  x = pairs(k, 1); y = pairs(k, 2);
  row(num(x), num(y), num(rem(x, y)), num(mod(x, y)));
end
printf("// signs of zero results: 1/mod(6,-3) %s 1/mod(-0,3) %s 1/rem(-6,3) %s 1/rem(6,-3) %s\n", ...
       num(1/mod(6,-3)), num(1/mod(-0,3)), num(1/rem(-6,3)), num(1/rem(6,-3)));

printf("// ElementwiseTest: atan2 of [1 -1; 0 -0] and x = -1: %s\n", vec(atan2([1 -1; 0 -0], -1)));

% ---- shapes -------------------------------------------------------------------------------------
printf("// ShapeTest: colon {a, step, b, count, first, last}\n");
rs = [0 1/3 3; 0 0.1 0.3; -1 0.2 1; 1 0.1 1.5; 0 0.1 1; 1 -0.1 0; -0.3 0.1 0.3; 1 2 6; 1 1 10; 1.5 1 4; 10 -3 0; 0 0.01 1; 5 1 5; 0 1e-3 0.1; -0.39 -0.018 -0.408; 0 Inf 5];
for k = 1:rows(rs)
  r = colon(rs(k,1), rs(k,2), rs(k,3));
  row(num(rs(k,1)), num(rs(k,2)), num(rs(k,3)), num(numel(r)), num(r(1)), num(r(end)));
end
printf("// ShapeTest: colon elements: -0.3:0.1:0.3 = %s\n", vec(-0.3:0.1:0.3));
printf("// ShapeTest: colon elements: 0:1/3:3 = %s\n", vec(0:1/3:3));

printf("// ShapeTest: nextpow2 of [0 1 2 3 1023 1024 1025 -5 0.3 0.5 1e-300 Inf NaN]: %s\n", ...
       vec(nextpow2([0 1 2 3 1023 1024 1025 -5 0.3 0.5 1e-300 Inf NaN])));

% ---- reductions ---------------------------------------------------------------------------------
A = [1 2 3; 4 5 6];
printf("// ReduceTest: A = [1 2 3; 4 5 6]\n");
printf("sum %s sum2 %s prod %s prod2 %s mean %s mean2 %s\n", vec(sum(A)), vec(sum(A,2)), vec(prod(A)), vec(prod(A,2)), vec(mean(A)), vec(mean(A,2)));
printf("cumsum %s cumsum2 %s cumprod %s cumprod2 %s\n", vec(cumsum(A)), vec(cumsum(A,2)), vec(cumprod(A)), vec(cumprod(A,2)));
printf("stdM %s stdM2 %s stdM opt1 %s\n", vec(std(A)), vec(std(A,0,2)), vec(std(A,1)));
d = [2 4 4 4 5 5 7 9];
printf("// std of %s: %s opt1 %s\n", vec(d), num(std(d)), num(std(d, 1)));
z = [1+2i, 3-1i, -2+0.5i];
printf("// complex z = %s: sum %s %s prod %s %s mean %s %s std %s cumsum re %s im %s\n", vec(z), num(real(sum(z))), num(imag(sum(z))), ...
       num(real(prod(z))), num(imag(prod(z))), num(real(mean(z))), num(imag(mean(z))), num(std(z)), vec(real(cumsum(z))), vec(imag(cumsum(z))));

printf("// ReduceTest: max/min {x, max, imax, min, imin}\n");
xs = {[3 5 5], [NaN 1], [NaN NaN], [2 -1 -1 7], [1 NaN 3 3 NaN], [-Inf NaN -Inf], [0 -0 0], [4]};
for k = 1:numel(xs)
  x = xs{k};
  [m1, i1] = max(x); [m2, i2] = min(x);
  row(vec(x), num(m1), num(i1), num(m2), num(i2));
end
B = [3 NaN 1; 3 7 NaN; 1 7 NaN];
[m, i] = max(B); [n, j] = min(B); [m2, i2] = max(B, [], 2); [n2, j2] = min(B, [], 2);
printf("// B = %s (3x3): max %s idx %s min %s idx %s max2 %s idx %s min2 %s idx %s\n", vec(B), vec(m), vec(i), vec(n), vec(j), vec(m2), vec(i2), vec(n2), vec(j2));
printf("// elementwise max([1 NaN 3 NaN], [2 2 NaN NaN]) %s min %s max(B, 2) %s\n", vec(max([1 NaN 3 NaN], [2 2 NaN NaN])), vec(min([1 NaN 3 NaN], [2 2 NaN NaN])), vec(max(B, 2)));
zc = [1+1i, -1-1i, 1-1i, NaN]; [m, i] = max(zc); [n, j] = min(zc);
printf("// complex max %s %s idx %s min %s %s idx %s\n", num(real(m)), num(imag(m)), num(i), num(real(n)), num(imag(n)), num(j));
zc = [2, -2, 2i, -2i]; [m, i] = max(zc); [n, j] = min(zc);
printf("// complex 2 -2 2i -2i: max idx %s min idx %s\n", num(i), num(j));

printf("// ReduceTest: sort\n");
[s, i] = sort([3 NaN 1 3 NaN 1]); printf("sort %s idx %s\n", vec(s), vec(i));
[s, i] = sort([2 1; 1 2; 2 0]); printf("sort cols %s idx %s\n", vec(s), vec(i));
[s, i] = sort([2 1 2; 1 1 0], 2); printf("sort rows %s idx %s\n", vec(s), vec(i));
[s, i] = sort([1+1i, -1-1i, 1-1i, NaN, 0, -1]); printf("sort complex re %s im %s idx %s\n", vec(real(s)), vec(imag(s)), vec(i));

printf("// ReduceTest: find\n");
F = [0 2 0; 3 0 NaN];
printf("find(F) %s find(F,2) %s find row %s find col %s\n", vec(find(F)), vec(find(F, 2)), vec(find([0 1 0 1])), vec(find([0; 1; 1])));

printf("// ReduceTest: diff\n");
v = [1 4 9 16 25 36];
printf("diff %s diff2 %s diff3 %s\n", vec(diff(v)), vec(diff(v, 2)), vec(diff(v, 3)));
C = [1 2 4; 3 5 9; 6 6 6];
printf("diff C %s diff C dim2 %s diff C order 2 dim 2 %s\n", vec(diff(C)), vec(diff(C, 1, 2)), vec(diff(C, 2, 2)));

printf("// ReduceTest: gradient\n");
g = [1 4 9 16 25];
printf("gradient %s h=0.1 %s coords [0 1 3 4 7] %s\n", vec(gradient(g)), vec(gradient(g, 0.1)), vec(gradient(g, [0 1 3 4 7])));
G = [1 2 4; 4 8 7; 9 1 0; 2 2 5];
[dx, dy] = gradient(G);
printf("G dx %s dy %s\n", vec(dx), vec(dy));
[dx, dy] = gradient(G, 0.5, [0 1 3 6]);
printf("G dx h=0.5 %s dy coords %s\n", vec(dx), vec(dy));

printf("// ReduceTest: norms\n");
% Octave 7.3 prints Inf for norm(v, -2); the test takes that case from the definition
% (sum(abs(v).^p))^(1/p) instead.
v = [3 -4 12 -1];
printf("v %s: 1 %s 2 %s Inf %s -Inf %s 3 %s 0.5 %s -2 %s fro %s\n", vec(v), num(norm(v,1)), num(norm(v)), num(norm(v,Inf)), num(norm(v,-Inf)), num(norm(v,3)), num(norm(v,0.5)), num(norm(v,-2)), num(norm(v,"fro")));
vz = [3+4i, 1-1i];
printf("vz 2 %s 1 %s\n", num(norm(vz)), num(norm(vz, 1)));
N = [1 -2 3; 4 5 -6; -7 8 10];
printf("N %s: 1 %s 2 %s Inf %s fro %s\n", vec(N), num(norm(N,1)), num(norm(N)), num(norm(N,Inf)), num(norm(N,"fro")));
Nz = [1+1i 2; -1i 3-2i];
printf("Nz 2 %s\n", num(norm(Nz)));
R = [1 2; 3 4; 5 6];
printf("R 3x2 2-norm %s\n", num(norm(R)));
printf("huge %s\n", num(norm([1e200 1e200])));
