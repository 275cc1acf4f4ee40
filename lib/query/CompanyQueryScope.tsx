"use client";

import type { ReactNode } from "react";
import { useAuthStore } from "@/lib/auth/store";
import { ANON, QueryProvider } from "./QueryProvider";

/**
 * One query cache per selected company: a change of company unmounts the old
 * cache and mounts a new one, so no screen can show the previous company's data.
 */
export function CompanyQueryScope({ children, globals }: { children?: ReactNode; globals?: ReactNode }) {
  const companyId = useAuthStore((s) => (s.selectedCompanyId === null ? ANON : String(s.selectedCompanyId)));
  const userId = useAuthStore((s) => (s.user ? String(s.user.id) : ANON));
  return (
    <QueryProvider key={companyId} userId={userId} companyId={companyId} globals={globals}>
      {children}
    </QueryProvider>
  );
}
