"use client";

import type { ComponentPropsWithRef } from "react";
import { useCurrentUser } from "@/lib/auth/store";
import { userInitials, userShortName } from "@/lib/menu/user-label";

/** The top bar's button of the user menu: initials and short name. */
export function UserMenuButton(props: ComponentPropsWithRef<"button">) {
  const user = useCurrentUser();
  const fullName = user?.full_name ?? null;
  const email = user?.email ?? "";
  return (
    <button type="button" aria-label="Meniul utilizatorului" className="flex items-center gap-2 rounded-full p-1 pr-2 hover:bg-slate-100" {...props}>
      <span className="flex h-8 w-8 items-center justify-center rounded-full bg-slate-900 text-xs font-semibold text-white">
        {userInitials(fullName, email)}
      </span>
      <span className="hidden max-w-[10rem] truncate text-sm text-slate-700 sm:block">{userShortName(fullName, email)}</span>
    </button>
  );
}
