import { useCallback, useState, type Dispatch, type SetStateAction } from "react";

function valueKey(value: unknown): string {
  try {
    return JSON.stringify(value) ?? "undefined";
  } catch {
    // A read that is no plain data (a cycle) is only taken when the form first draws.
    return "unserialisable";
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/**
 * What a form holds once a new read comes back: each field the user changed (it no longer holds
 * what the last read gave it) keeps the typed value; each field the user left follows the new
 * read. Fields of a nested record are taken one by one; a list (lines, a document's nodes) or a
 * plain value is one field.
 */
export function mergeRead<F>(form: F, filled: F, fresh: F): F {
  if (valueKey(form) === valueKey(filled)) return fresh;
  if (!isRecord(form) || !isRecord(filled) || !isRecord(fresh)) return form;
  const merged: Record<string, unknown> = {};
  for (const key of new Set([...Object.keys(fresh), ...Object.keys(form)])) {
    const inForm = Object.prototype.hasOwnProperty.call(form, key);
    const inFilled = Object.prototype.hasOwnProperty.call(filled, key);
    const inFresh = Object.prototype.hasOwnProperty.call(fresh, key);
    if (!inForm) merged[key] = fresh[key];
    else if (!inFilled) merged[key] = form[key];
    else if (!inFresh) {
      if (valueKey(form[key]) !== valueKey(filled[key])) merged[key] = form[key];
    } else merged[key] = mergeRead(form[key], filled[key], fresh[key]);
  }
  // A merge that comes out as the read is the read: the form counts as untouched.
  return (valueKey(merged) === valueKey(fresh) ? fresh : merged) as F;
}

interface Filled<F> {
  /** The read the form was last filled from, by value. */
  readKey: string;
  /** The opening the form belongs to, by value. */
  openingKey: string;
  /** What that read gave the form. */
  filled: F;
  form: F;
}

/** Marks the form as it stands as stored: every field counts as untouched, so the next read fills it. */
export type MarkStored = () => void;

/**
 * A form's state filled from a read (a query's answer, or a record handed down from one). Every
 * form that starts from a read goes through it: when the read's value changes, the fields the
 * user changed keep what was typed and the rest follow the read, in the same render (see
 * `mergeRead`), so a save sends the typed values and what the read gave for the rest. A field
 * counts as untouched again once the read says what it holds, as after the user's own save.
 * `toForm` is the form's fixed mapping of the read; it runs only when the read's value changes.
 * The third value is what the read last gave the form: a new object for each new read, and the
 * form itself (the same object) while the form took it untouched, so a form that keeps its own
 * unsaved-changes baseline can move it with a refill. The fourth marks the form stored (after a
 * save whose read may come back in the service's own spelling of what was sent).
 * `opening` names the form's opening (a dialog opened again, another record): a new one starts
 * the form afresh from the read, dropping what was typed in the last.
 */
export function useReadForm<R, F>(read: R, toForm: (read: R) => F, opening?: unknown): [F, Dispatch<SetStateAction<F>>, F, MarkStored] {
  const readKey = valueKey(read);
  const openingKey = valueKey(opening);
  const [state, setState] = useState<Filled<F>>(() => {
    const form = toForm(read);
    return { readKey, openingKey, filled: form, form };
  });
  let current = state;
  if (openingKey !== state.openingKey) {
    const form = toForm(read);
    current = { readKey, openingKey, filled: form, form };
    setState(current);
  } else if (readKey !== state.readKey) {
    const fresh = toForm(read);
    current = { readKey, openingKey, filled: fresh, form: mergeRead(state.form, state.filled, fresh) };
    setState(current);
  }
  const setForm = useCallback<Dispatch<SetStateAction<F>>>(
    (next) => setState((s) => ({ ...s, form: typeof next === "function" ? (next as (f: F) => F)(s.form) : next })),
    [],
  );
  const markStored = useCallback<MarkStored>(() => setState((s) => ({ ...s, filled: s.form })), []);
  return [current.form, setForm, current.filled, markStored];
}

/**
 * The record a dialog was opened on, as the page's read holds it now: handed the row it was opened
 * on, a dialog would keep that row's values when the list is read again, and its untouched fields
 * could not follow the read. A row the read no longer holds stays as it was opened.
 */
export function asReadNow<R extends { id: unknown }>(opened: R, rows: readonly R[] | undefined): R {
  return rows?.find((row) => row.id === opened.id) ?? opened;
}
