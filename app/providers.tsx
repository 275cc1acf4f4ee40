"use client";

import type { ReactNode } from "react";
import { Toaster } from "sonner";
import { ApiAuthBridge } from "@/lib/auth/ApiAuthBridge";
import { AuthBootstrap } from "@/lib/auth/AuthBootstrap";
import { PresencePing } from "@/lib/presence/PresencePing";
import { CompanyQueryScope } from "@/lib/query";
import { DateFieldCalendar } from "@/components/ui/date-calendar";
import { DialogHost } from "@/components/ui/dialog-host";
import { SaveFailureToast } from "@/components/ui/save-failure-toast";
import { SignedReturnToast } from "@/components/update/signed-return-toast";
import { UpdateToast } from "@/components/update/update-toast";

const TOAST_OFFSET = "calc(env(safe-area-inset-top) + 12px)";

/** Mounted beside every page, inside the company's query cache. */
const globals = (
  <>
    <UpdateToast />
    <PresencePing />
    <SignedReturnToast />
    <SaveFailureToast />
    <Toaster richColors position="top-right" closeButton offset={TOAST_OFFSET} mobileOffset={TOAST_OFFSET} />
    <DialogHost />
    <DateFieldCalendar />
  </>
);

export function Providers({ children }: { children: ReactNode }) {
  return (
    <ApiAuthBridge>
      <AuthBootstrap>
        <CompanyQueryScope globals={globals}>{children}</CompanyQueryScope>
      </AuthBootstrap>
    </ApiAuthBridge>
  );
}
