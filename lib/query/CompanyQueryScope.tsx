"use client";

import type { ReactNode } from "react";
import { usePathname } from "next/navigation";
import { usesStaffSession } from "@/lib/auth/customer-pages";
import { useAuthStore } from "@/lib/auth/store";
import { ANON, QueryProvider } from "./QueryProvider";

/**
 * One query cache per selected company: a change of company unmounts the old
 * cache and mounts a new one, so no screen can show the previous company's data.
 * Customer pages make no staff calls: they keep the anonymous cache, so a staff session
 * read back in the same browser does not mount them afresh and fetch their document again.
 */
export function CompanyQueryScope({ children, globals }: { children?: ReactNode; globals?: ReactNode }) {
  const staff = usesStaffSession(usePathname());
  const companyId = useAuthStore((s) => (!staff || s.selectedCompanyId === null ? ANON : String(s.selectedCompanyId)));
  const userId = useAuthStore((s) => (!staff || !s.user ? ANON : String(s.user.id)));
  return (
    <QueryProvider key={companyId} userId={userId} companyId={companyId} globals={globals}>
      {children}
    </QueryProvider>
  );
}
