"use client";

import { useState, type ReactNode } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { Toaster } from "sonner";
import { ApiAuthBridge } from "@/lib/auth/ApiAuthBridge";
import { AuthBootstrap } from "@/lib/auth/AuthBootstrap";
import { DialogHost } from "@/components/ui/dialog-host";

// Stands in for the company-scoped query cache until it lands.
function CompanyQueryScope({ children }: { children: ReactNode }) {
  const [client] = useState(() => new QueryClient());
  return (
    <QueryClientProvider client={client}>
      {children}
      <Toaster richColors position="top-right" closeButton />
      <DialogHost />
    </QueryClientProvider>
  );
}

export function Providers({ children }: { children: ReactNode }) {
  return (
    <ApiAuthBridge>
      <AuthBootstrap>
        <CompanyQueryScope>{children}</CompanyQueryScope>
      </AuthBootstrap>
    </ApiAuthBridge>
  );
}
