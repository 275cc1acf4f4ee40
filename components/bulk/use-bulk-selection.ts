"use client";

import { useCallback, useMemo, useState } from "react";
import type { BulkId } from "@/lib/invoices/bulk-run";

export interface BulkSelection<Id extends BulkId = BulkId> {
  /** The selected ids, in the order they were picked. */
  ids: Id[];
  count: number;
  isSelected: (id: Id) => boolean;
  /** Every one of `ids` is selected (false for none). */
  allOn: (ids: readonly Id[]) => boolean;
  /** Some, but not all, of `ids` are selected: the header box's mixed state. */
  someOn: (ids: readonly Id[]) => boolean;
  toggle: (id: Id) => void;
  setAll: (ids: readonly Id[], on: boolean) => void;
  clear: () => void;
}

/**
 * Row selection of a list page. The key holds what the rows depend on (company, page,
 * search, filter): when it changes the rows on screen change, so the selection empties.
 */
export function useBulkSelection<Id extends BulkId = BulkId>(key: unknown): BulkSelection<Id> {
  const serializedKey = JSON.stringify(key ?? null);
  const [state, setState] = useState<{ key: string; ids: Id[] }>({ key: serializedKey, ids: [] });
  // A new key empties the selection during render, so no frame shows the old rows' choice
  // and going back to an earlier page does not bring it back.
  if (state.key !== serializedKey) setState({ key: serializedKey, ids: [] });
  const ids = state.key === serializedKey ? state.ids : [];
  const update = useCallback(
    (change: (current: Id[]) => Id[]) =>
      setState((s) => ({ key: serializedKey, ids: change(s.key === serializedKey ? s.ids : []) })),
    [serializedKey],
  );

  return useMemo(() => {
    const set = new Set(ids);
    return {
      ids,
      count: ids.length,
      isSelected: (id: Id) => set.has(id),
      allOn: (rows: readonly Id[]) => rows.length > 0 && rows.every((id) => set.has(id)),
      someOn: (rows: readonly Id[]) => rows.some((id) => set.has(id)) && !rows.every((id) => set.has(id)),
      toggle: (id: Id) => update((cur) => (cur.includes(id) ? cur.filter((x) => x !== id) : [...cur, id])),
      setAll: (rows: readonly Id[], on: boolean) =>
        update((cur) => (on ? [...cur, ...rows.filter((id) => !cur.includes(id))] : cur.filter((id) => !rows.includes(id)))),
      clear: () => update(() => []),
    };
  }, [ids, update]);
}
