import { useCallback, useState, type Dispatch, type SetStateAction } from "react";

function valueKey(value: unknown): string {
  try {
    return JSON.stringify(value) ?? "undefined";
  } catch {
    // A read that is no plain data (a cycle) is only taken when the form first draws.
    return "unserialisable";
  }
}

interface Filled<F> {
  /** The read the form was last filled from, by value. */
  readKey: string;
  /** What that read gave the form. */
  filled: F;
  form: F;
}

/**
 * A form's state filled from a read (a query's answer, or a record handed down from one). While
 * the form still holds what the read last gave it, a new answer refills it in the same render, so
 * an untouched form never saves what the read said before (a queued edit, a replay, another
 * user's change). Once the user has edited it, the typed values stay until they match the read
 * again, as after their own save. `toForm` is the form's fixed mapping of the read; it runs only
 * when the read's value changes. The third value is what the read last gave the form: a new object
 * for each new read, and the form itself (the same object) while the form took it untouched, so a
 * form that keeps its own unsaved-changes baseline can move it with a refill.
 */
export function useReadForm<R, F>(read: R, toForm: (read: R) => F): [F, Dispatch<SetStateAction<F>>, F] {
  const readKey = valueKey(read);
  const [state, setState] = useState<Filled<F>>(() => {
    const form = toForm(read);
    return { readKey, filled: form, form };
  });
  let current = state;
  if (readKey !== state.readKey) {
    const fresh = toForm(read);
    const untouched = valueKey(state.form) === valueKey(state.filled);
    // Edited: the typed values stay, and count as untouched again once the read says the same.
    current = { readKey, filled: fresh, form: untouched ? fresh : state.form };
    setState(current);
  }
  const setForm = useCallback<Dispatch<SetStateAction<F>>>(
    (next) => setState((s) => ({ ...s, form: typeof next === "function" ? (next as (f: F) => F)(s.form) : next })),
    [],
  );
  return [current.form, setForm, current.filled];
}
