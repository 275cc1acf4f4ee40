// The shapes of the service's Docvia answers, checked by hand: small enough that a schema
// library would weigh more than the rules. Unknown fields are dropped, as a schema would.

export interface DocviaLink {
  id: number | string;
  token: string;
  url: string;
  label: string;
  is_active: boolean;
  expires_at: string | null;
  allowed_categories: string[];
  accountant_email: string;
  accountant_phone: string;
  has_password: boolean;
  otp_channels: Array<"email" | "sms">;
  auto_monthly: boolean;
  /** 1–28: every month has that day. */
  auto_day: number;
  last_accessed_at: string | null;
  access_count: number;
  created_at: string;
}

export interface DocviaFile {
  kind: string;
  label: string;
  on_demand: boolean;
}

export interface DocviaDocument {
  id: number | string;
  date: string;
  label: string;
  partner: string | null;
  amount: number | string | null;
  currency: string | null;
  files: DocviaFile[];
}

export interface DocviaTable {
  report: string;
  label: string;
  params: Record<string, string>;
}

export interface DocviaCategory {
  label: string;
  count: number;
  truncated: boolean;
  items: DocviaDocument[];
  tables: DocviaTable[];
}

export interface DocviaDocuments {
  date_from: string;
  date_to: string;
  categories: Record<string, DocviaCategory>;
}

/** Thrown for an answer without the documented shape; the API turns it into its own error. */
export class AnswerShapeError extends Error {
  constructor(readonly field: string) {
    super(`unexpected answer at ${field}`);
  }
}

type Read<T> = (value: unknown, at: string) => T;

function fail(at: string): never {
  throw new AnswerShapeError(at);
}

function record(value: unknown, at: string): Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : fail(at);
}

const str: Read<string> = (v, at) => (typeof v === "string" ? v : fail(at));
const bool: Read<boolean> = (v, at) => (typeof v === "boolean" ? v : fail(at));
const num: Read<number> = (v, at) => (typeof v === "number" && Number.isFinite(v) ? v : fail(at));
const int: Read<number> = (v, at) => (Number.isSafeInteger(v) ? (v as number) : fail(at));
const numOrStr: Read<number | string> = (v, at) => (typeof v === "string" ? v : num(v, at));
const nullable =
  <T>(read: Read<T>): Read<T | null> =>
  (v, at) =>
    v === null ? null : read(v, at);
const list =
  <T>(read: Read<T>): Read<T[]> =>
  (v, at) =>
    Array.isArray(v) ? v.map((item, i) => read(item, `${at}[${i}]`)) : fail(at);
const dict =
  <T>(read: Read<T>): Read<Record<string, T>> =>
  (v, at) =>
    Object.fromEntries(Object.entries(record(v, at)).map(([key, item]) => [key, read(item, `${at}.${key}`)]));
const channel: Read<"email" | "sms"> = (v, at) => (v === "email" || v === "sms" ? v : fail(at));
const autoDay: Read<number> = (v, at) => {
  const day = int(v, at);
  return day >= 1 && day <= 28 ? day : fail(at);
};

export function readDocviaLink(value: unknown, at = "link"): DocviaLink {
  const o = record(value, at);
  return {
    id: numOrStr(o.id, `${at}.id`),
    token: str(o.token, `${at}.token`),
    url: str(o.url, `${at}.url`),
    label: str(o.label, `${at}.label`),
    is_active: bool(o.is_active, `${at}.is_active`),
    expires_at: nullable(str)(o.expires_at, `${at}.expires_at`),
    allowed_categories: list(str)(o.allowed_categories, `${at}.allowed_categories`),
    accountant_email: str(o.accountant_email, `${at}.accountant_email`),
    accountant_phone: str(o.accountant_phone, `${at}.accountant_phone`),
    has_password: bool(o.has_password, `${at}.has_password`),
    otp_channels: list(channel)(o.otp_channels, `${at}.otp_channels`),
    auto_monthly: bool(o.auto_monthly, `${at}.auto_monthly`),
    auto_day: autoDay(o.auto_day, `${at}.auto_day`),
    last_accessed_at: nullable(str)(o.last_accessed_at, `${at}.last_accessed_at`),
    access_count: int(o.access_count, `${at}.access_count`),
    created_at: str(o.created_at, `${at}.created_at`),
  };
}

export function readDocviaLinks(value: unknown, at = "links"): DocviaLink[] {
  return list(readDocviaLink)(value, at);
}

const readFile: Read<DocviaFile> = (v, at) => {
  const o = record(v, at);
  return { kind: str(o.kind, `${at}.kind`), label: str(o.label, `${at}.label`), on_demand: bool(o.on_demand, `${at}.on_demand`) };
};

const readDocument: Read<DocviaDocument> = (v, at) => {
  const o = record(v, at);
  return {
    id: numOrStr(o.id, `${at}.id`),
    date: str(o.date, `${at}.date`),
    label: str(o.label, `${at}.label`),
    partner: nullable(str)(o.partner, `${at}.partner`),
    amount: nullable(numOrStr)(o.amount, `${at}.amount`),
    currency: nullable(str)(o.currency, `${at}.currency`),
    files: list(readFile)(o.files, `${at}.files`),
  };
};

const readTable: Read<DocviaTable> = (v, at) => {
  const o = record(v, at);
  return {
    report: str(o.report, `${at}.report`),
    label: str(o.label, `${at}.label`),
    // A table without parameters is asked for by its period alone.
    params: o.params === undefined ? {} : dict(str)(o.params, `${at}.params`),
  };
};

const readCategory: Read<DocviaCategory> = (v, at) => {
  const o = record(v, at);
  return {
    label: str(o.label, `${at}.label`),
    count: int(o.count, `${at}.count`),
    truncated: bool(o.truncated, `${at}.truncated`),
    items: list(readDocument)(o.items, `${at}.items`),
    tables: list(readTable)(o.tables, `${at}.tables`),
  };
};

export function readDocviaDocuments(value: unknown, at = "documents"): DocviaDocuments {
  const o = record(value, at);
  return {
    date_from: str(o.date_from, `${at}.date_from`),
    date_to: str(o.date_to, `${at}.date_to`),
    categories: dict(readCategory)(o.categories, `${at}.categories`),
  };
}
