import type { ReactNode } from "react";
import { DriverLayout } from "@/components/transport/driver-app/DriverLayout";

export default function Layout({ children }: { children: ReactNode }) {
  return <DriverLayout>{children}</DriverLayout>;
}
