import { DriversPage } from "@/components/transport/DriversPage";

export default function Page() {
  return <DriversPage />;
}
