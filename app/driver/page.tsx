import { DriverAppPage } from "@/components/transport/driver-app/DriverAppPage";

export default function Page() {
  return <DriverAppPage />;
}
