"use client";

import { useQuery } from "@tanstack/react-query";
import { docOverridesQuery } from "@/lib/api/docs";
import { setHelpOverrides } from "./help-model";

/**
 * Fetches the operators' rewrites and applies them to the help model in the same render
 * that receives them, so whatever that render reads (the page's article, the search)
 * is already the merged one. Answers the list, to key memos on.
 */
export function useHelpOverrides(enabled = true): unknown {
  const overrides = useQuery({ ...docOverridesQuery, enabled });
  if (Array.isArray(overrides.data)) setHelpOverrides(overrides.data);
  return overrides.data;
}
