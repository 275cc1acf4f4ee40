/**
 * Exact decimal arithmetic for money: values are fractions of big integers, so
 * 11.50 × 9 % is exactly 1.035 and rounds to 1.04, as a person would compute it.
 * Binary floating point would see 1.0349999… and round down.
 */
export interface Exact {
  readonly num: bigint;
  readonly den: bigint;
}

const ZERO_N = BigInt(0);
const ONE_N = BigInt(1);
const TEN_N = BigInt(10);
const HUNDRED_N = BigInt(100);

function gcd(a: bigint, b: bigint): bigint {
  let x = a < ZERO_N ? -a : a;
  let y = b < ZERO_N ? -b : b;
  while (y !== ZERO_N) [x, y] = [y, x % y];
  return x;
}

function make(num: bigint, den: bigint): Exact {
  if (den === ZERO_N) throw new RangeError("division by zero");
  if (den < ZERO_N) [num, den] = [-num, -den];
  const g = gcd(num, den);
  return g > ONE_N ? { num: num / g, den: den / g } : { num, den };
}

export const ZERO: Exact = { num: ZERO_N, den: ONE_N };

/**
 * The decimal a number is written as (its shortest form, so 0.1 is one tenth,
 * not the nearest binary fraction). Anything that is not a finite number is 0.
 */
export function exact(value: number | string | null | undefined): Exact {
  const n = typeof value === "string" ? Number(value.trim() || NaN) : value;
  if (typeof n !== "number" || !Number.isFinite(n)) return ZERO;
  const match = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]?\d+))?$/i.exec(String(n));
  if (!match) return ZERO;
  const [, sign, whole, fraction = "", exponentText = "0"] = match;
  const exponent = Number(exponentText) - fraction.length;
  let num = BigInt(whole + fraction);
  let den = ONE_N;
  if (exponent >= 0) num *= TEN_N ** BigInt(exponent);
  else den = TEN_N ** BigInt(-exponent);
  return make(sign ? -num : num, den);
}

export const plus = (a: Exact, b: Exact): Exact => make(a.num * b.den + b.num * a.den, a.den * b.den);
export const minus = (a: Exact, b: Exact): Exact => make(a.num * b.den - b.num * a.den, a.den * b.den);
export const times = (a: Exact, b: Exact): Exact => make(a.num * b.num, a.den * b.den);
export const dividedBy = (a: Exact, b: Exact): Exact => make(a.num * b.den, a.den * b.num);
export const negate = (a: Exact): Exact => ({ num: -a.num, den: a.den });
export const abs = (a: Exact): Exact => (a.num < ZERO_N ? negate(a) : a);
export const isZero = (a: Exact): boolean => a.num === ZERO_N;
export const compare = (a: Exact, b: Exact): number => {
  const d = a.num * b.den - b.num * a.den;
  return d === ZERO_N ? 0 : d < ZERO_N ? -1 : 1;
};
export const min = (a: Exact, b: Exact): Exact => (compare(a, b) <= 0 ? a : b);
export const max = (a: Exact, b: Exact): Exact => (compare(a, b) >= 0 ? a : b);
export const percentOf = (percent: Exact, base: Exact): Exact => dividedBy(times(percent, base), exact(100));
export const sum = (values: Exact[]): Exact => values.reduce(plus, ZERO);

/** Whole cents, halves going up (towards plus infinity, as Math.round does). */
export function toCents(a: Exact): bigint {
  const scaled = a.num * HUNDRED_N;
  // floor(scaled / den + 1/2) = floor((2·scaled + den) / (2·den))
  const top = scaled * BigInt(2) + a.den;
  const bottom = a.den * BigInt(2);
  const q = top / bottom;
  return top % bottom !== ZERO_N && top < ZERO_N ? q - ONE_N : q;
}

export const fromCents = (cents: bigint): Exact => make(cents, HUNDRED_N);

/** round(100·x)/100 with halves going up, as a number with at most two decimals. */
export function round2(a: Exact): number {
  return Number(toCents(a)) / 100;
}

/** The nearest number, for values that are not money (a percentage on screen). */
export function toNumber(a: Exact): number {
  return Number(a.num) / Number(a.den);
}

/** Rounds a plain number to cents the decimal way: roundMoney(1.005) is 1.01. */
export function roundMoney(value: number | null | undefined): number {
  return round2(exact(value));
}
