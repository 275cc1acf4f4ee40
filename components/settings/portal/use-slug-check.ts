"use client";

import { useEffect, useRef, useState } from "react";
import { companiesApi } from "@/lib/api/companies";
import { slugNeedsCheck, type SlugCheck } from "@/lib/settings/portal";

export const SLUG_CHECK_DELAY_MS = 400;

/**
 * Checks a changed slug 400 ms after the last change; an answer counts only for the slug it was asked for.
 * The third element asks again after a failed check.
 */
export function useSlugCheck(typed: string, stored: string): [SlugCheck, () => void, () => Promise<void>] {
  const [check, setCheck] = useState<SlugCheck>({ state: "idle" });
  const [attempt, setAttempt] = useState(0);
  const latest = useRef(typed.trim());
  latest.current = typed.trim();

  useEffect(() => {
    if (!slugNeedsCheck(typed, stored)) {
      setCheck({ state: "idle" });
      return;
    }
    const slug = typed.trim();
    setCheck({ state: "checking", slug });
    const timer = setTimeout(() => {
      companiesApi
        .checkPortalSlug(slug)
        .then((answer) => {
          if (latest.current !== slug) return;
          const a = (answer ?? {}) as { available?: unknown; reason?: unknown };
          setCheck({ state: "done", slug, available: a.available === true, reason: typeof a.reason === "string" ? a.reason : "" });
        })
        .catch((error: unknown) => {
          if (latest.current === slug) setCheck({ state: "failed", slug, error });
        });
    }, SLUG_CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [typed, stored, attempt]);

  const retry = async () => setAttempt((n) => n + 1);
  return [check, () => setCheck({ state: "idle" }), retry];
}
